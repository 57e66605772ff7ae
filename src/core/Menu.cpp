#include "core/Menu.h"

#include "base/KeyCodes.h"
#include "base/KeyNames.h"
#include "base/Log.h"
#include "settings/SettingsManager.h"

#include <algorithm>
#include <cstring>
#include <string>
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

constexpr int kForwardKey = 0, kBackwardKey = 1, kTurnLeftKey = 2, kTurnRightKey = 3, kJumpKey = 4;

// The capture table under the prompt: each step's key before, and the one pressed for it.
constexpr float kCaptureTableX = 0.7f, kCaptureTableY = 1.42f, kCaptureTablePitch = 0.1f;
constexpr float kSmallDivisor = 30.0f;
constexpr float kOptionDivisor = 14.0f;

// The rows of the second settings page, each at the height and hover band of the main menu's item in its
// place; the value rows show their setting in percent.
struct OptionItem {
    const char* label;
    const char* setting; // null: the row that goes back
    int lowest, highest, step;
};

constexpr OptionItem kOptions[] = {
    {"Mouse", settings::SettingsManager::kMouseSensitivity, 10, 300, 10},
    {"Music", settings::SettingsManager::kMusicVolume, 0, 100, 10},
    {"Effects", settings::SettingsManager::kEffectsVolume, 0, 100, 10},
    {"Back", nullptr, 0, 0, 0},
};
static_assert(sizeof(kOptions) / sizeof(kOptions[0]) == Menu::OptionRowCount);

struct Hint {
    const char* text;
    float y;
};
constexpr Hint kOptionHints[] = {{"Left / right or click: change", 1.42f}, {"Esc or back: main menu", 1.52f}};

// Where a text of that many characters starts so that it is centred, at the divisor given.
float centred(std::size_t characters, float divisor) {
    const float width = (static_cast<float>(characters) - 1.0f) * 1.5f / divisor + 2.0f / divisor;
    return 1.0f - width / 2.0f;
}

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
    optionsShown = false;
    captureIndex = 0;
}

void Menu::showKeyCapture() {
    output.showBackground(menuBackground);
    itemsVisible = false;
    const int* keys = settings::SettingsManager::instance().keys;
    for (int step = 0; step < kCaptureCount; ++step) keysBefore[step] = keys[kCaptureSteps[step].keyIndex];
}

void Menu::showOptions() {
    output.showBackground(menuBackground);
    itemsVisible = true;
    optionsShown = true;
    captureIndex = 0;
    optionRow = MouseRow;
}

void Menu::showWin() {
    output.showBackground(winBackground);
    itemsVisible = true;
    optionsShown = false;
    state = kWin;
    winShownAt = clock();
}

bool Menu::lastCursor(int& x, int& y) const {
    if (!cursorSeen) return false;
    x = cursorX;
    y = cursorY;
    return true;
}

void Menu::frame() {
    if ((state & kPageShown) || state == kWin) return;

    int x = 0, y = 0;
    readCursor(x, y);
    const bool moved = cursorSeen && (x != cursorX || y != cursorY);
    cursorSeen = true;
    cursorX = x;
    cursorY = y;
    mouseX = 2.0f * static_cast<float>(x) / static_cast<float>(width);
    mouseY = 2.0f * static_cast<float>(y) / static_cast<float>(height);
    if (moved && optionsShown) {
        hoverOption();
    } else if (moved) {
        for (const MenuItem& item : kItems)
            if (mouseY >= item.hoverTop && mouseY <= item.hoverBottom) state = item.bit;
    }

    output.addText("X", mouseX - 0.04f, mouseY - 0.05f, kMarker, kMarkerDivisor);
    if (optionsShown) {
        drawOptions();
    } else if (itemsVisible) {
        for (const MenuItem& item : kItems)
            output.addText(item.label, item.x, item.y, item.bit == state ? kSelected : kNotSelected, kItemDivisor);
    } else {
        drawKeyCapture();
    }
}

void Menu::drawKeyCapture() {
    output.addText("Press key", 0.55f, 0.9f, kSelected, kItemDivisor);
    const char* name = kCaptureSteps[captureIndex].name;
    output.addText(name, 0.9f - static_cast<float>(std::strlen(name)) / 28.0f + 0.04f, 1.15f, kSelected,
                   kItemDivisor);
    // Each step with the key it had, and for the steps done the key pressed for it.
    const int* keys = settings::SettingsManager::instance().keys;
    for (int step = 0; step < kCaptureCount; ++step) {
        std::string line = kCaptureSteps[step].name;
        line.resize(9, ' ');
        line += keys::KeyNames::name(keysBefore[step]);
        if (step < captureIndex) line += " > " + keys::KeyNames::name(keys[kCaptureSteps[step].keyIndex]);
        else if (step == captureIndex) line += " > ?";
        output.addText(line.c_str(), kCaptureTableX, kCaptureTableY + kCaptureTablePitch * static_cast<float>(step),
                       step == captureIndex ? kSelected : kNotSelected, kSmallDivisor);
    }
}

void Menu::handleInput(int code, int action, int device) {
    if (action != keys::Press) return;
    if (!itemsVisible) {
        if (device == keys::Keyboard) captureKey(code);
        return;
    }
    if (optionsShown) {
        if (device == keys::Keyboard) handleOptionKey(code);
        else if (device == keys::MouseButton) clickOption();
        return;
    }
    if (device == keys::Keyboard)
        handleMenuKey(code);
    else if (device == keys::MouseButton)
        activate();
}

void Menu::back() {
    if (optionsShown)
        showMenu();
    else if (!itemsVisible)
        captureKey(keys::Esc);
    else if (state == kWin && !winKeysIgnored())
        output.stop();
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
    if (++captureIndex == kCaptureCount) showOptions();
}

void Menu::handleOptionKey(int code) {
    const int* keys = settings::SettingsManager::instance().keys;
    if (code == keys::Esc) {
        logInfo("Esc pressed...\n");
        showMenu();
    } else if (code == keys[kForwardKey] || code == keys::Up) {
        logInfo("Up\n");
        optionRow = (optionRow + OptionRowCount - 1) % OptionRowCount;
    } else if (code == keys[kBackwardKey] || code == keys::Down) {
        logInfo("Down\n");
        optionRow = (optionRow + 1) % OptionRowCount;
    } else if (code == keys[kTurnLeftKey] || code == keys::Left) {
        changeOption(-1);
    } else if (code == keys[kTurnRightKey] || code == keys::Right) {
        changeOption(1);
    } else if ((code == keys::Enter || code == keys::Space || code == keys[kJumpKey]) && optionRow == BackRow) {
        showMenu();
    }
}

// A click on the left half of the window lowers the selected value, on the right half raises it.
void Menu::clickOption() {
    if (optionRow == BackRow) showMenu();
    else changeOption(mouseX < 1.0f ? -1 : 1);
}

void Menu::hoverOption() {
    for (int row = 0; row < OptionRowCount; ++row)
        if (mouseY >= kItems[row].hoverTop && mouseY <= kItems[row].hoverBottom) optionRow = row;
}

void Menu::changeOption(int steps) {
    const OptionItem& item = kOptions[optionRow];
    if (!item.setting) return;
    settings::SettingsManager& settings = settings::SettingsManager::instance();
    const int value = std::clamp(settings.getInt(item.setting) + steps * item.step, item.lowest, item.highest);
    logInfo("%s %d%%\n", item.label, value);
    settings.setInt(item.setting, value);
    output.settingsChanged();
}

void Menu::drawOptions() {
    const settings::SettingsManager& settings = settings::SettingsManager::instance();
    for (int row = 0; row < OptionRowCount; ++row) {
        const OptionItem& item = kOptions[row];
        std::string text = item.label;
        if (item.setting) text += " " + std::to_string(settings.getInt(item.setting)) + "%";
        const float(&colour)[3] = row == optionRow ? kSelected : kNotSelected;
        const float y = kItems[row].y;
        output.addText(text.c_str(), centred(text.size(), kOptionDivisor), y, colour, kOptionDivisor);
        if (row == optionRow && item.setting) {
            output.addText("<", 0.1f, y, colour, kOptionDivisor);
            output.addText(">", 1.76f, y, colour, kOptionDivisor);
        }
    }
    for (const Hint& hint : kOptionHints)
        output.addText(hint.text, centred(std::strlen(hint.text), kSmallDivisor), hint.y, kNotSelected,
                       kSmallDivisor);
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
