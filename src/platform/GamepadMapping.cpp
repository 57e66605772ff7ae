#include "platform/GamepadMapping.h"

#include "base/KeyCodes.h"

#include <GLFW/glfw3.h>

#include <cmath>

namespace vex::platform {

GamepadReading GamepadMapping::read(const GLFWgamepadstate& state, const GamepadControls& controls) {
    auto button = [&](int index) { return state.buttons[index] == GLFW_PRESS; };
    const float leftX = state.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
    const float leftY = state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]; // GLFW: -1 is up
    GamepadReading reading;
    auto hold = [&](bool held, int code) {
        if (held) reading.keys.insert(code);
    };
    hold(button(GLFW_GAMEPAD_BUTTON_DPAD_UP) || leftY < -kMoveThreshold, controls.forward);
    hold(button(GLFW_GAMEPAD_BUTTON_DPAD_DOWN) || leftY > kMoveThreshold, controls.backward);
    hold(button(GLFW_GAMEPAD_BUTTON_DPAD_LEFT) || leftX < -kMoveThreshold, controls.left);
    hold(button(GLFW_GAMEPAD_BUTTON_DPAD_RIGHT) || leftX > kMoveThreshold, controls.right);
    hold(button(GLFW_GAMEPAD_BUTTON_A), controls.jump);
    hold(button(GLFW_GAMEPAD_BUTTON_START), keys::Esc);
    hold(button(GLFW_GAMEPAD_BUTTON_B), kBack);

    const float rightY = state.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y];
    if (std::fabs(rightY) > kLookDeadZone)
        reading.lookY = std::copysign((std::fmin(std::fabs(rightY), 1.0f) - kLookDeadZone) / (1.0f - kLookDeadZone), rightY);
    return reading;
}

} // namespace vex::platform
