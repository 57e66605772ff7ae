// The screens shown in menu frames: loading, main menu, help and credits pages, key capture and the
// win screen. Each is a background picture drawn by the renderer with texts added anew every frame.
#pragma once

#include "base/Singleton.h"

#include <cstdint>
#include <functional>

namespace vex::game {

class MenuGameDirector : public Singleton<MenuGameDirector> {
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

    virtual ~MenuGameDirector() = default;

    // Loads the five backgrounds; the first one is shown at once as the loading screen.
    void loadImages();
    void showMenu();
    void showKeyCapture();
    // The win screen; keys end the game from kWinKeyDelay seconds on.
    void showWin();
    // One menu frame: hover selection and the texts of the current screen; before presentMenu.
    void frame();
    // A key (keys::Keyboard, GLFW 2 key code) or mouse button (keys::MouseButton); presses act.
    void handleInput(int code, int action, int device);
    // The gamepad's B: from a help or credits page to the main menu, out of key capture, and on the win
    // screen the end of the game (as any key there); nothing on the main menu.
    void back();

    // Replaces the cursor source (the window's cursor by default).
    void setCursorReader(CursorReader reader) { readCursor = std::move(reader); }
    // Replaces the time source (the window system's timer by default).
    void setClock(Clock newClock) { clock = std::move(newClock); }

    int width;
    int height;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    std::uint16_t state = kPlay;
    unsigned int loadBackground = 0, menuBackground = 0, helpBackground = 0, creditsBackground = 0,
                 winBackground = 0;
    bool itemsVisible = true;
    std::int8_t captureIndex = 0;

private:
    friend class Singleton<MenuGameDirector>;
    MenuGameDirector();

    void handleMenuKey(int code);
    void captureKey(int code);
    void activate();
    void showPage(unsigned int background);

    CursorReader readCursor;
    Clock clock;
    double winShownAt = 0.0;
};

} // namespace vex::game
