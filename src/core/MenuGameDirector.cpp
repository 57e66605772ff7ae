#include "core/MenuGameDirector.h"

#include "core/GameManager.h"
#include "platform/Input.h"
#include "scenegraph/SGFBO.h"
#include "scenegraph/TextureLoader.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"

namespace vex::game {

namespace {

using scenegraph::SGFBO;

// The menu's pictures and texts go to the toon renderer; leaving and ending go to the game manager.
class GameMenuOutput final : public MenuOutput {
public:
    void showBackground(unsigned int texture) override { SGFBO::instance().setMenuBackground(texture); }
    void addText(const char* text, float x, float y, const float (&colour)[3], float divisor) override {
        SGFBO::instance().addText(text, x, y, 0.0f, colour[0], colour[1], colour[2], divisor);
    }
    void play() override {
        SGFBO::instance().clearTexts();
        GameManager::instance().levelState().menuRequested = false;
    }
    void stop() override { GameManager::instance().stop(); }
    void settingsChanged() override { MenuGameDirector::applyVolumes(); }
};

GameMenuOutput gameMenuOutput; // holds nothing: every call goes to the single instances

unsigned int loadBackgroundImage(const char* name) {
    return loader::TextureLoader::instance().loadTexture2D(true, false, name, "png");
}

} // namespace

MenuGameDirector::MenuGameDirector()
    : Menu(gameMenuOutput, settings::SettingsManager::instance().getInt("width"),
           settings::SettingsManager::instance().getInt("height"), platform::getMousePos, platform::time) {}

void MenuGameDirector::applyVolumes() {
    using settings::SettingsManager;
    const SettingsManager& settings = SettingsManager::instance();
    sound::SoundManager::instance().setVolumes(settings.getInt(SettingsManager::kMusicVolume),
                                               settings.getInt(SettingsManager::kEffectsVolume));
}

void MenuGameDirector::loadImages() {
    SGFBO& renderer = SGFBO::instance();
    loadBackground = loadBackgroundImage("loadBG");
    renderer.setMenuBackground(loadBackground);
    renderer.presentMenu();
    menuBackground = loadBackgroundImage("menuBG");
    helpBackground = loadBackgroundImage("helpBG");
    creditsBackground = loadBackgroundImage("creditsBG");
    winBackground = loadBackgroundImage("winBG");
}

} // namespace vex::game
