// Where the window's keys and the gamepad's events go: to the screen shown, in GLFW 2 codes. Key repeats
// are dropped (GLFW 2 sent none), F12 asks for a screenshot on every screen but key capture, and during
// key capture the gamepad stands back, but for Start (Esc) and B.
#pragma once

#include <functional>

namespace vex::game {

class Screen;

class InputRouter {
public:
    using ScreenshotRequest = std::function<void()>;

    explicit InputRouter(ScreenshotRequest requestScreenshot);

    // A key of the window as GLFW 3 reports it: GLFW_KEY_..., and GLFW_PRESS, GLFW_RELEASE or GLFW_REPEAT.
    void windowKey(Screen& screen, int glfwKey, int glfwAction) const;
    // A press or release of the gamepad (Gamepad::KeyEvent): a GLFW 2 code, or GamepadMapping::kBack for B.
    void gamepadEvent(Screen& screen, int code, int action) const;

private:
    ScreenshotRequest requestScreenshot;
};

} // namespace vex::game
