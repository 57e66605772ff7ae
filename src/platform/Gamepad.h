// The gamepads GLFW knows with its standard mapping. The first one connected plays: read once a frame,
// its buttons and sticks become key presses and releases as the keyboard's would (GamepadMapping).
// Connecting and disconnecting are logged at any time (hot-plugging).
#pragma once

#include "base/Singleton.h"
#include "platform/GamepadMapping.h"

#include <optional>
#include <string>
#include <vector>

namespace vex::platform {

class Gamepad : public Singleton<Gamepad> {
public:
    struct KeyEvent {
        int code;   // GLFW 2 key code, or GamepadMapping::kBack
        int action; // 1 press, 0 release
    };

    // After glfwInit, on the game thread: watches for gamepads coming and going and logs those present.
    void init();
    // Once a frame: the presses and releases since the previous poll (releases first). A gamepad that
    // went away releases whatever it held.
    std::vector<KeyEvent> poll(const GamepadControls& controls);

    // Whether the gamepad holds the key with this GLFW 2 code, as of the last poll.
    bool holds(int code) const { return current.keys.count(code) != 0; }
    // The right stick's vertical aim as of the last poll; empty at rest or without a gamepad.
    std::optional<float> lookY() const { return current.lookY; }

private:
    friend class Singleton<Gamepad>;
    Gamepad() = default;
    static void onJoystick(int joystick, int event);
    void logConnected(int joystick);

    GamepadReading current;
    std::vector<std::string> names; // by joystick id, for the disconnect line
};

} // namespace vex::platform
