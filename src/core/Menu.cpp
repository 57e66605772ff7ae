#include "core/Menu.h"

#include "base/KeyCodes.h"
#include "base/Log.h"
#include "settings/SettingsManager.h"

#include <cstring>
#include <utility>

namespace vex::game {

namespace {

constexpr float kSelected[3] = {0.6f, 0.196f, 0.8f};
constexpr float kNotSelected[3] = {1.0f, 0.078f, 0.576f};
constexpr float kMarker[3] = {1.0f, 0.0f, 0.0f};
constexpr float kItemDivisor = 12.0f;
constexpr float kMarkerDivisor = 25.0f;

struct MenuItem {
    const char* label;
    std::uint16_t bit;
    float x, y;              // where the text starts, in the menu's 0..2 coordinates
    float hoverTop, hoverBottom; // cursor y band that selects the item, bounds included
};

constexpr MenuItem kItems[] = {
    {"Play", Menu::kPlay, 0.9f, 0.45f, 0.47f, 0.6f},
    {"Help", Menu::kHelp, 0.9f, 0.675f, 0.695f, 0.825f},
    {"Settings", Menu::kSettings, 0.65f, 0.9f, 0.92f, 1.05f},
    {"Credits", Menu::kCredits, 0.7f, 1.13f, 1.15f, 1.28f},
    {"Exit", Menu::kExit, 0.9f, 1.35f, 1.37f, 1.5f},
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
    case Menu::kPlay: return Menu::kExit;
    case Menu::kHelp: return Menu::kPlay;
    case Menu::kSettings: return Menu::kHelp;
    case Menu::kCredits: return Menu::kSettings;
    case Menu::kExit: return Menu::kCredits;
    default: return state;
    }
}

std::uint16_t itemBelow(std::uint16_t state) {
    switch (state) {
    case Menu::kPlay: return Menu::kHelp;
    case Menu::kHelp: return Menu::kSettings;
    case Menu::kSettings: return Menu::kCredits;
    case Menu::kCredits: return Menu::kExit;
    case Menu::kExit: return Menu::kPlay;
    default: return state;
    }
}

} // namespace

Menu::Menu(MenuOutput& output, int width, int height, CursorReader readCursor, Clock clock)
    : width(width), height(height), output(output), readCursor(std::move(readCursor)), clock(std::move(clock)) {}

void Menu::showMenu() {
    output.showBackground(menuBackground);
    itemsVisible = true;
    captureIndex = 0;
}

void Menu::showKeyCapture() {
    output.showBackground(menuBackground);
    itemsVisible = false;
}

void Menu::showWin() {
    output.showBackground(winBackground);
    itemsVisible = true;
    state = kWin;
    winShownAt = clock();
}

void Menu::frame() {
    if ((state & kPageShown) || state == kWin) return;

    int x = 0, y = 0;
    readCursor(x, y);
    mouseX = 2.0f * static_cast<float>(x) / static_cast<float>(width);
    mouseY = 2.0f * static_cast<float>(y) / static_cast<float>(height);
    for (const MenuItem& item : kItems) {
        if (mouseY >= item.hoverTop && mouseY <= item.hoverBottom) state = item.bit;
    }

    output.addText("X", mouseX - 0.04f, mouseY - 0.05f, kMarker, kMarkerDivisor);
    if (itemsVisible) {
        for (const MenuItem& item : kItems)
            output.addText(item.label, item.x, item.y, item.bit == state ? kSelected : kNotSelected, kItemDivisor);
        return;
    }
    output.addText("Press key", 0.55f, 0.9f, kSelected, kItemDivisor);
    const char* name = kCaptureSteps[captureIndex].name;
    output.addText(name, 0.9f - static_cast<float>(std::strlen(name)) / 28.0f + 0.04f, 1.15f, kSelected,
                   kItemDivisor);
}

void Menu::handleInput(int code, int action, int device) {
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

void Menu::back() {
    if (!itemsVisible)
        captureKey(keys::Esc);
    else if (state == kWin) {
        if (!winKeysIgnored()) output.stop();
    }
    else if (state & kPageShown)
        activate();
}

void Menu::handleMenuKey(int code) {
    const int* keys = settings::SettingsManager::instance().keys;
    if (state == kWin) {
        // The goal is often touched with the steering keys still in use; those presses must not end the game
        // before the player has seen that they won.
        if (winKeysIgnored()) return;
        output.stop();
    }
    if (code == keys::Esc) {
        logInfo("Esc pressed...\n");
        output.stop();
    } else if (code == keys[kForwardKey] || code == keys::Up) {
        logInfo("Up\n");
        state = itemAbove(state);
    } else if (code == keys[kBackwardKey] || code == keys::Down) {
        logInfo("Down\n");
        state = itemBelow(state);
    }
    if (code == keys::Enter || code == keys::Space || code == keys[kJumpKey]) activate();
}

bool Menu::winKeysIgnored() const { return clock() - winShownAt < kWinKeyDelay; }

void Menu::captureKey(int code) {
    if (code == keys::Esc) {
        logInfo("Esc pressed...\n");
        showMenu();
        return;
    }
    settings::SettingsManager::instance().keys[kCaptureSteps[captureIndex].keyIndex] = code;
    if (++captureIndex == kCaptureCount) showMenu();
}

void Menu::activate() {
    if (state & kPageShown) {
        output.showBackground(menuBackground);
        state &= static_cast<std::uint16_t>(~kPageShown);
        return;
    }
    switch (state) {
    case kPlay: output.play(); break;
    case kHelp: showPage(helpBackground); break;
    case kSettings: showKeyCapture(); break;
    case kCredits: showPage(creditsBackground); break;
    case kExit: output.stop(); break;
    default: break; // the win screen: a click does nothing
    }
}

void Menu::showPage(unsigned int background) {
    output.showBackground(background);
    state |= kPageShown;
}

} // namespace vex::game
