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

// The keys of the settings that the gamepad stands in for.
struct GamepadControls {
    int forward, backward, left, right, jump;
};

class GamepadMapping {
public:
    // B has no key of its own: what going back means depends on the screen.
    static constexpr int kBack = -2;
    // A stick held further than this from the centre holds its direction's key.
    static constexpr float kMoveThreshold = 0.5f;
    static constexpr float kLookDeadZone = 0.2f;

    static GamepadReading read(const GLFWgamepadstate& state, const GamepadControls& controls);
};

} // namespace vex::platform
