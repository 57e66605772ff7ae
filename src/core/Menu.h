// The screens of the menu without a window: the main menu's items and their hover bands, the selection,
// the help and credits pages, key capture for the settings, the settings' second page (mouse speed and
// the volumes) and the win screen. What a frame draws and what a key or click does go to a MenuOutput;
// the cursor and the time come from the functions given.
#pragma once

#include "core/MenuOutput.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace vex::game {

class Menu {
public:
    // Bits of the state word: exactly one selected item, the page flag, or the win screen alone.
    static constexpr std::uint16_t kPlay = 1, kHelp = 2, kSettings = 4, kCredits = 8, kExit = 16;
    static constexpr std::uint16_t kPageShown = 64;
    static constexpr std::uint16_t kWin = 128;

    // Reads the cursor position in window pixels.
    using CursorReader = std::function<void(int& x, int& y)>;
    // Reads the time in seconds.
    using Clock = std::function<double()>;
    // The win screen ignores keys this long after it appears, so a player still steering sees it.
    static constexpr double kWinKeyDelay = 1.0;

    // width, height: the window in pixels. The output must outlive the menu.
    Menu(MenuOutput& output, int width, int height, CursorReader readCursor, Clock clock);

    void showMenu();
    // Key capture: the four steps' keys one after the other, then the second settings page.
    void showKeyCapture();
    // The second settings page: mouse sensitivity, music and effects volumes, and back to the main menu.
    void showOptions();
    // The win screen; keys end the game from kWinKeyDelay seconds on.
    void showWin();
    // One menu frame: hover selection (only when the cursor has moved since the last frame, so the keys
    // keep their selection with the cursor resting on an item) and the texts of the current screen.
    void frame();
    // A key (keys::Keyboard, GLFW 2 key code) or mouse button (keys::MouseButton); presses act.
    void handleInput(int code, int action, int device);
    // The gamepad's B: from a help or credits page or the second settings page to the main menu, out of
    // key capture, and on the win
    // screen the end of the game (as any key there, so not in its first kWinKeyDelay seconds); nothing
    // on the main menu.
    void back();

    // Where the last menu frame read the cursor, in window pixels; false before the first frame.
    bool lastCursor(int& x, int& y) const;
    // Replaces the cursor source.
    void setCursorReader(CursorReader reader) { readCursor = std::move(reader); }
    // Replaces the time source.
    void setClock(Clock newClock) { clock = std::move(newClock); }

    int width;
    int height;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    std::uint16_t state = kPlay;
    unsigned int loadBackground = 0, menuBackground = 0, helpBackground = 0, creditsBackground = 0,
                 winBackground = 0;
    // False only while key capture is shown.
    bool itemsVisible = true;
    std::int8_t captureIndex = 0;
    // The second settings page is shown, with the row selected on it (OptionRow).
    bool optionsShown = false;
    int optionRow = 0;
    enum OptionRow { MouseRow, MusicRow, EffectsRow, BackRow, OptionRowCount };

private:
    void handleMenuKey(int code);
    void captureKey(int code);
    void drawKeyCapture();
    void handleOptionKey(int code);
    void clickOption();
    void hoverOption();
    void drawOptions();
    // Steps the selected row's setting by steps of its own size, kept in its range.
    void changeOption(int steps);
    void activate();
    // Whether the win screen is still in the time in which it ignores keys and the gamepad's B.
    bool winKeysIgnored() const;
    void showPage(unsigned int background);

    MenuOutput& output;
    CursorReader readCursor;
    Clock clock;
    double winShownAt = 0.0;
    // The cursor of the last frame, in window pixels; none before the first.
    bool cursorSeen = false;
    int cursorX = 0, cursorY = 0;
    // The keys the capture steps had when key capture began.
    int keysBefore[4] = {};
};

} // namespace vex::game
