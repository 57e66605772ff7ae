#include "core/InputRouter.h"

#include "base/KeyCodes.h"
#include "base/KeyTranslation.h"
#include "core/Screen.h"
#include "platform/GamepadMapping.h"

#include <GLFW/glfw3.h>

#include <utility>

namespace vex::game {

InputRouter::InputRouter(ScreenshotRequest requestScreenshot) : requestScreenshot(std::move(requestScreenshot)) {}

void InputRouter::windowKey(Screen& screen, int glfwKey, int glfwAction) const {
    // GLFW 2 sent no repeats, and the game knows only GLFW 2 codes.
    if (glfwAction == GLFW_REPEAT) return;
    const int code = keys::KeyTranslation::toGlfw2(glfwKey);
    if (code == keys::Unknown) return;
    const int action = glfwAction == GLFW_PRESS ? keys::Press : keys::Release;
    // In key capture F12 may become a control key.
    if (code == keys::F12 && !screen.capturesKeys()) {
        if (action == keys::Press) requestScreenshot();
        return;
    }
    screen.handleInput(code, action, keys::Keyboard);
}

void InputRouter::gamepadEvent(Screen& screen, int code, int action) const {
    if (code == platform::GamepadMapping::kBack) {
        if (action == keys::Press) screen.back();
    } else if (!screen.capturesKeys() || code == keys::Esc) {
        // Key capture takes keyboard keys; of the gamepad only Start (Esc) leaves it.
        screen.handleInput(code, action, keys::Keyboard);
    }
}

} // namespace vex::game
