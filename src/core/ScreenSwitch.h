// Which screen runs the loop pass: the menu while the level state asks for it, the level otherwise; and
// how the keyboard's and the gamepad's keys reach it. The choice is made once at the top of a pass, so
// input that arrives during the pass (GLFW calls back during the swap) still goes to the screen that
// drew it.
#pragma once

namespace vex { class LevelState; }

namespace vex::game {

class Screen;

class ScreenSwitch {
public:
    // The screens and the state must outlive the switch; the game starts in the menu.
    ScreenSwitch(Screen& menu, Screen& level, const LevelState& state);

    // At the top of a loop pass: the screen the state asks for, entered first when it takes over.
    Screen& select();
    // The screen of the current pass (the menu before the first): where input goes.
    Screen& current() const { return *shown; }

    // Whether a keyboard key saves the frame instead of reaching the screen: F12, on every screen but key
    // capture, where it may become a control key.
    bool savesFrame(int code) const;
    // A key of the window as GLFW 3 reports it (GLFW_KEY_..., GLFW_PRESS, GLFW_RELEASE or GLFW_REPEAT) for
    // the current screen, in GLFW 2 terms: repeats and keys GLFW 2 had no code for are dropped. True when
    // it asks for a screenshot instead (savesFrame, on a press).
    bool windowKey(int glfwKey, int glfwAction);
    // A gamepad key (GamepadMapping's codes and kBack) for the current screen: B is the screen's back, on
    // a press; key capture takes keyboard keys, and of the gamepad only Start (Esc) leaves it.
    void gamepadKey(int code, int action);

private:
    Screen& menu;
    Screen& level;
    const LevelState& state;
    Screen* shown;
};

} // namespace vex::game
