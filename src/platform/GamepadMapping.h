// What one reading of a gamepad in GLFW's standard layout means to the game, in keyboard and cursor
// terms: the left stick or the D-pad hold the movement keys, A the jump key, Start Esc, B "back", and
// the right stick's vertical axis aims the camera as the cursor's offset from the window centre does.
#pragma once

#include <optional>
#include <set>

struct GLFWgamepadstate;

namespace vex::platform {

struct GamepadReading {
    // GLFW 2 key codes held through the gamepad, and kBack while B is held.
    std::set<int> keys;
    // Right stick vertical, -1 (up) to 1 (down), rescaled beyond its dead zone; empty at rest.
    std::optional<float> lookY;

    bool operator==(const GamepadReading&) const = default;
};

class GamepadMapping {
public:
    // B has no key of its own: what going back means depends on the screen.
    static constexpr int kBack = -2;
    // A stick held further than this from the centre holds its direction's key.
    static constexpr float kMoveThreshold = 0.5f;
    static constexpr float kLookDeadZone = 0.2f;

    // controls: the nine control keys of the settings (forward, backward, left, right, jump, ...).
    static GamepadReading read(const GLFWgamepadstate& state, const int controls[]);
};

} // namespace vex::platform
