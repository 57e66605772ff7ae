// The menu in the game: its pictures and texts reach the toon renderer, Play and Exit the game manager,
// and its window size comes from the settings.
#include "base/KeyCodes.h"
#include "core/GameManager.h"
#include "core/MenuGameDirector.h"
#include "scenegraph/SGFBO.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vex::game::GameManager;
using vex::game::MenuGameDirector;
using vex::scenegraph::SGFBO;
using vex::scenegraph::TextEntry;

namespace {

constexpr unsigned int kMenuTex = 11, kHelpTex = 12, kCreditsTex = 13, kWinTex = 15;

class MenuGameDirectorGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& settings = vex::settings::SettingsManager::instance();
        settings.setInt("width", 1000);
        settings.setInt("height", 2000);
        MenuGameDirector& menu = MenuGameDirector::instance();
        menu.menuBackground = kMenuTex;
        menu.helpBackground = kHelpTex;
        menu.creditsBackground = kCreditsTex;
        menu.winBackground = kWinTex;
        menu.setCursorReader([](int& x, int& y) {
            x = 500;
            y = 1200; // the Credits band
        });
        GameManager::instance().running = true;
        GameManager::instance().levelState().menuRequested = true;
    }

    static void press(int key) { MenuGameDirector::instance().handleInput(key, vex::keys::Press, vex::keys::Keyboard); }
    static const std::vector<TextEntry>& texts() { return SGFBO::instance().textLayout().texts; }
};

} // namespace

TEST_F(MenuGameDirectorGLTest, ScreensShowTheirPicturesOnTheToonRenderer) {
    MenuGameDirector& menu = MenuGameDirector::instance();
    EXPECT_EQ(menu.width, 1000);
    EXPECT_EQ(menu.height, 2000);
    struct Row {
        const char* name;
        void (*show)(MenuGameDirector&);
        unsigned int texture;
    } rows[] = {
        {"main menu", [](MenuGameDirector& m) { m.showMenu(); }, kMenuTex},
        {"help page", [](MenuGameDirector& m) { m.state = MenuGameDirector::kHelp; press(vex::keys::Enter); }, kHelpTex},
        {"back from it", [](MenuGameDirector&) { press(vex::keys::Enter); }, kMenuTex},
        {"credits page", [](MenuGameDirector& m) { m.state = MenuGameDirector::kCredits; press(vex::keys::Enter); },
         kCreditsTex},
        {"win screen", [](MenuGameDirector& m) { m.showWin(); }, kWinTex},
        {"key capture", [](MenuGameDirector& m) { m.showKeyCapture(); }, kMenuTex},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SGFBO::instance().setMenuBackground(0);
        row.show(menu);
        EXPECT_EQ(SGFBO::instance().menuBackground(), row.texture);
    }
}

TEST_F(MenuGameDirectorGLTest, FrameTextsLastOneFrameInTheMenusPlaces) {
    MenuGameDirector& menu = MenuGameDirector::instance();
    menu.showMenu();
    menu.frame();
    SGFBO::instance().update(0.016f);
    menu.setCursorReader([](int& x, int& y) {
        x = 500;
        y = 1210; // moved inside the Credits band, which selects it
    });
    menu.frame();
    ASSERT_EQ(texts().size(), 6u);
    struct Row {
        const char* text;
        float x, divisor;
        float r, g, b;
    } rows[] = {{"X", 1.0f - 0.04f, 25.0f, 1.0f, 0.0f, 0.0f},       {"Play", 0.9f, 12.0f, 1.0f, 0.078f, 0.576f},
                {"Help", 0.9f, 12.0f, 1.0f, 0.078f, 0.576f},        {"Settings", 0.65f, 12.0f, 1.0f, 0.078f, 0.576f},
                {"Credits", 0.7f, 12.0f, 0.6f, 0.196f, 0.8f},       {"Exit", 0.9f, 12.0f, 1.0f, 0.078f, 0.576f}};
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const Row& row = rows[index];
        const TextEntry& entry = texts()[index];
        SCOPED_TRACE(row.text);
        EXPECT_EQ(entry.text, row.text);
        // The renderer keeps where the text starts less one character, from the window's middle.
        EXPECT_NEAR(entry.x + 1.0f - entry.charWidth, row.x, 1e-5f);
        EXPECT_FLOAT_EQ(entry.charWidth, 1.0f / row.divisor);
        EXPECT_EQ(entry.lifetime, 0.0f);
        EXPECT_FLOAT_EQ(entry.r, row.r);
        EXPECT_FLOAT_EQ(entry.g, row.g);
        EXPECT_FLOAT_EQ(entry.b, row.b);
    }
    SGFBO::instance().update(0.016f);
    EXPECT_TRUE(texts().empty()) << "menu texts last one frame";
}

TEST_F(MenuGameDirectorGLTest, PlayLeavesTheMenuWithoutItsTextsAndExitEndsTheGame) {
    MenuGameDirector& menu = MenuGameDirector::instance();
    SGFBO::instance().addText("stale", 0, 0, 5, 1, 1, 1, 10);
    menu.state = MenuGameDirector::kPlay;
    press(vex::keys::Enter);
    EXPECT_TRUE(texts().empty());
    EXPECT_FALSE(GameManager::instance().levelState().menuRequested);
    EXPECT_TRUE(GameManager::instance().running);

    struct Row {
        const char* name;
        std::uint16_t state;
        int key;
    } rows[] = {{"Exit", MenuGameDirector::kExit, vex::keys::Enter}, {"Esc", MenuGameDirector::kPlay, vex::keys::Esc}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameManager::instance().running = true;
        GameManager::instance().levelState().menuRequested = true;
        menu.state = row.state;
        press(row.key);
        EXPECT_FALSE(GameManager::instance().running);
        EXPECT_TRUE(GameManager::instance().levelState().menuRequested);
    }
}

// The second settings page's volumes reach the sounds at once, the music at its share of full volume.
TEST_F(MenuGameDirectorGLTest, OptionsPageSetsTheVolumesAtOnce) {
    using vex::settings::SettingsManager;
    using vex::sound::SoundManager;
    MenuGameDirector& menu = MenuGameDirector::instance();
    menu.showOptions();
    press(vex::keys::Down);
    press(vex::keys::Left);
    press(vex::keys::Left);
    EXPECT_EQ(SettingsManager::instance().getInt(SettingsManager::kMusicVolume), 80);
    EXPECT_FLOAT_EQ(SoundManager::instance().gain(SoundManager::kMusic), SoundManager::kMusicGain * 0.8f);
    EXPECT_FLOAT_EQ(SoundManager::instance().gain("eating"), 1.0f);
    press(vex::keys::Down);
    press(vex::keys::Left);
    EXPECT_FLOAT_EQ(SoundManager::instance().gain("eating"), 0.9f);
    EXPECT_FLOAT_EQ(SoundManager::instance().gain(SoundManager::kMusic), SoundManager::kMusicGain * 0.8f);
}
