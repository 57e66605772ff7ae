#include "core/MenuGameDirector.h"

#include "base/KeyCodes.h"
#include "base/Log.h"
#include "core/GameManager.h"
#include "platform/Input.h"
#include "scenegraph/SGFBO.h"
#include "scenegraph/TextureLoader.h"
#include "settings/SettingsManager.h"

#include <cstring>

namespace vex::game {

namespace {

using scenegraph::SGFBO;

constexpr float kSelected[3] = {0.6f, 0.196f, 0.8f};
constexpr float kNotSelected[3] = {1.0f, 0.078f, 0.576f};
constexpr float kItemDivisor = 12.0f;

struct MenuItem {
    const char* label;
    std::uint16_t bit;
    float x, y;              // where the text starts, in the menu's 0..2 coordinates
    float hoverTop, hoverBottom; // cursor y band that selects the item, bounds included
};

constexpr MenuItem kItems[] = {
    {"Play", MenuGameDirector::kPlay, 0.9f, 0.45f, 0.47f, 0.6f},
    {"Help", MenuGameDirector::kHelp, 0.9f, 0.675f, 0.695f, 0.825f},
    {"Settings", MenuGameDirector::kSettings, 0.65f, 0.9f, 0.92f, 1.05f},
    {"Credits", MenuGameDirector::kCredits, 0.7f, 1.13f, 1.15f, 1.28f},
    {"Exit", MenuGameDirector::kExit, 0.9f, 1.35f, 1.37f, 1.5f},
};

struct CaptureStep {
    const char* name;
    int keyIndex; // into the settings record's keys
};

constexpr CaptureStep kCaptureSteps[] = {{"left", 2}, {"right", 3}, {"forward", 0}, {"backward", 1}};
constexpr int kCaptureCount = sizeof(kCaptureSteps) / sizeof(kCaptureSteps[0]);

constexpr int kForwardKey = 0, kBackwardKey = 1, kJumpKey = 4;

std::uint16_t itemAbove(std::uint16_t state) {
    switch (state) {
    case MenuGameDirector::kPlay: return MenuGameDirector::kExit;
    case MenuGameDirector::kHelp: return MenuGameDirector::kPlay;
    case MenuGameDirector::kSettings: return MenuGameDirector::kHelp;
    case MenuGameDirector::kCredits: return MenuGameDirector::kSettings;
    case MenuGameDirector::kExit: return MenuGameDirector::kCredits;
    default: return state;
    }
}

std::uint16_t itemBelow(std::uint16_t state) {
    switch (state) {
    case MenuGameDirector::kPlay: return MenuGameDirector::kHelp;
    case MenuGameDirector::kHelp: return MenuGameDirector::kSettings;
    case MenuGameDirector::kSettings: return MenuGameDirector::kCredits;
    case MenuGameDirector::kCredits: return MenuGameDirector::kExit;
    case MenuGameDirector::kExit: return MenuGameDirector::kPlay;
    default: return state;
    }
}

void addMenuText(const char* text, float x, float y, const float* colour) {
    SGFBO::instance().addText(text, x, y, 0.0f, colour[0], colour[1], colour[2], kItemDivisor);
}

unsigned int loadBackgroundImage(const char* name) {
    return loader::TextureLoader::instance().loadTexture2D(true, false, name, "png");
}

} // namespace

MenuGameDirector::MenuGameDirector()
    : width(settings::SettingsManager::instance().getInt("width")),
      height(settings::SettingsManager::instance().getInt("height")), readCursor(platform::getMousePos),
      clock(platform::time) {}

void MenuGameDirector::loadImages() {
    SGFBO& renderer = SGFBO::instance();
    loadBackground = loadBackgroundImage("loadBG");
    renderer.menuTexture = loadBackground;
    renderer.presentMenu();
    menuBackground = loadBackgroundImage("menuBG");
    helpBackground = loadBackgroundImage("helpBG");
    creditsBackground = loadBackgroundImage("creditsBG");
    winBackground = loadBackgroundImage("winBG");
}

void MenuGameDirector::showMenu() {
    SGFBO::instance().menuTexture = menuBackground;
    itemsVisible = true;
    captureIndex = 0;
}

void MenuGameDirector::showKeyCapture() {
    SGFBO::instance().menuTexture = menuBackground;
    itemsVisible = false;
}

void MenuGameDirector::showWin() {
    SGFBO::instance().menuTexture = winBackground;
    itemsVisible = true;
    state = kWin;
    winShownAt = clock();
}

void MenuGameDirector::frame() {
    if ((state & kPageShown) || state == kWin) return;

    int x = 0, y = 0;
    readCursor(x, y);
    mouseX = 2.0f * static_cast<float>(x) / static_cast<float>(width);
    mouseY = 2.0f * static_cast<float>(y) / static_cast<float>(height);
    for (const MenuItem& item : kItems) {
        if (mouseY >= item.hoverTop && mouseY <= item.hoverBottom) state = item.bit;
    }

    SGFBO::instance().addText("X", mouseX - 0.04f, mouseY - 0.05f, 0.0f, 1.0f, 0.0f, 0.0f, 25.0f);
    if (itemsVisible) {
        for (const MenuItem& item : kItems)
            addMenuText(item.label, item.x, item.y, item.bit == state ? kSelected : kNotSelected);
        return;
    }
    addMenuText("Press key", 0.55f, 0.9f, kSelected);
    const char* name = kCaptureSteps[captureIndex].name;
    addMenuText(name, 0.9f - static_cast<float>(std::strlen(name)) / 28.0f + 0.04f, 1.15f, kSelected);
}

void MenuGameDirector::handleInput(int code, int action, int device) {
    if (action != keys::Press) return;
    if (!itemsVisible) {
        if (device == keys::Keyboard) captureKey(code);
        return;
    }
    if (device == keys::Keyboard)
        handleMenuKey(code);
    else if (device == keys::MouseButton)
        activate();
}

void MenuGameDirector::back() {
    if (!itemsVisible)
        captureKey(keys::Esc);
    else if (state == kWin)
        GameManager::instance().stop();
    else if (state & kPageShown)
        activate();
}

void MenuGameDirector::handleMenuKey(int code) {
    const int* keys = settings::SettingsManager::instance().keys;
    if (state == kWin) {
        // The goal is often touched with the steering keys still in use; those presses must not end the game
        // before the player has seen that they won.
        if (clock() - winShownAt < kWinKeyDelay) return;
        GameManager::instance().stop();
    }
    if (code == keys::Esc) {
        logInfo("Esc pressed...\n");
        GameManager::instance().stop();
    } else if (code == keys[kForwardKey] || code == keys::Up) {
        logInfo("Up\n");
        state = itemAbove(state);
    } else if (code == keys[kBackwardKey] || code == keys::Down) {
        logInfo("Down\n");
        state = itemBelow(state);
    }
    if (code == keys::Enter || code == keys::Space || code == keys[kJumpKey]) activate();
}

void MenuGameDirector::captureKey(int code) {
    if (code == keys::Esc) {
        logInfo("Esc pressed...\n");
        showMenu();
        return;
    }
    settings::SettingsManager::instance().keys[kCaptureSteps[captureIndex].keyIndex] = code;
    if (++captureIndex == kCaptureCount) showMenu();
}

void MenuGameDirector::activate() {
    SGFBO& renderer = SGFBO::instance();
    if (state & kPageShown) {
        renderer.menuTexture = menuBackground;
        state &= static_cast<std::uint16_t>(~kPageShown);
        return;
    }
    switch (state) {
    case kPlay:
        renderer.clearTexts();
        GameManager::instance().menuRequested = false;
        break;
    case kHelp: showPage(helpBackground); break;
    case kSettings: showKeyCapture(); break;
    case kCredits: showPage(creditsBackground); break;
    case kExit: GameManager::instance().stop(); break;
    default: break; // the win screen: a click does nothing
    }
}

void MenuGameDirector::showPage(unsigned int background) {
    SGFBO::instance().menuTexture = background;
    state |= kPageShown;
}

} // namespace vex::game
