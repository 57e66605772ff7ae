#include "platform/Gamepad.h"

#include "base/Log.h"

#include <GLFW/glfw3.h>

namespace vex::platform {

void Gamepad::init() {
    names.assign(GLFW_JOYSTICK_LAST + 1, std::string());
    glfwSetJoystickCallback(onJoystick);
    for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_LAST; ++joystick)
        if (glfwJoystickPresent(joystick)) logConnected(joystick);
}

void Gamepad::logConnected(int joystick) {
    if (glfwJoystickIsGamepad(joystick)) {
        names[joystick] = glfwGetGamepadName(joystick);
        logInfo("Gamepad connected: %s\n", names[joystick].c_str());
    } else {
        const char* name = glfwGetJoystickName(joystick);
        logInfo("Joystick connected without a gamepad mapping, not used: %s\n", name ? name : "?");
    }
}

// GLFW calls this from event polling, on the game thread.
void Gamepad::onJoystick(int joystick, int event) {
    Gamepad& gamepad = instance();
    if (joystick < 0 || joystick >= static_cast<int>(gamepad.names.size())) return;
    if (event == GLFW_CONNECTED) {
        gamepad.logConnected(joystick);
    } else if (event == GLFW_DISCONNECTED && !gamepad.names[joystick].empty()) {
        logInfo("Gamepad disconnected: %s\n", gamepad.names[joystick].c_str());
        gamepad.names[joystick].clear();
    }
}

std::vector<Gamepad::KeyEvent> Gamepad::poll(const GamepadControls& controls) {
    GamepadReading next;
    for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_LAST; ++joystick) {
        GLFWgamepadstate state;
        if (glfwJoystickIsGamepad(joystick) && glfwGetGamepadState(joystick, &state)) {
            next = GamepadMapping::read(state, controls);
            break;
        }
    }
    std::vector<KeyEvent> events;
    for (int code : current.keys)
        if (!next.keys.count(code)) events.push_back({code, 0});
    for (int code : next.keys)
        if (!current.keys.count(code)) events.push_back({code, 1});
    current = std::move(next);
    return events;
}

} // namespace vex::platform
