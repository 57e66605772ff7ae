// The gamepad's standard layout in keyboard and cursor terms: one reading in, held keys and aim out.
#include "platform/GamepadMapping.h"

#include "base/KeyCodes.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using vex::platform::GamepadMapping;
using vex::platform::GamepadReading;
namespace keys = vex::keys;

namespace {

// Rebound controls, so the test sees that the mapping follows the settings.
constexpr vex::platform::GamepadControls kControls{'I', 'K', 'J', 'L', 'B'};
constexpr int kBack = GamepadMapping::kBack;

GLFWgamepadstate pad(std::initializer_list<int> buttons, std::initializer_list<std::pair<int, float>> axes = {}) {
    GLFWgamepadstate state{};
    for (int button : buttons) state.buttons[button] = GLFW_PRESS;
    for (auto [axis, value] : axes) state.axes[axis] = value;
    return state;
}

struct Case {
    const char* name;
    GLFWgamepadstate state;
    GamepadReading expected;
};

TEST(GamepadMappingTest, ButtonsAndSticksHoldTheKeysAndAim) {
    const float dz = GamepadMapping::kLookDeadZone;
    const Case cases[] = {
        {"at rest nothing is held", pad({}), {{}, {}}},
        {"D-pad up is forward", pad({GLFW_GAMEPAD_BUTTON_DPAD_UP}), {{'I'}, {}}},
        {"D-pad down is backward", pad({GLFW_GAMEPAD_BUTTON_DPAD_DOWN}), {{'K'}, {}}},
        {"D-pad left turns left", pad({GLFW_GAMEPAD_BUTTON_DPAD_LEFT}), {{'J'}, {}}},
        {"D-pad right turns right", pad({GLFW_GAMEPAD_BUTTON_DPAD_RIGHT}), {{'L'}, {}}},
        {"left stick pushed up is forward", pad({}, {{GLFW_GAMEPAD_AXIS_LEFT_Y, -0.8f}}), {{'I'}, {}}},
        {"left stick pulled down is backward", pad({}, {{GLFW_GAMEPAD_AXIS_LEFT_Y, 0.8f}}), {{'K'}, {}}},
        {"left stick left and right turn", pad({}, {{GLFW_GAMEPAD_AXIS_LEFT_X, -1.0f}}), {{'J'}, {}}},
        {"left stick right turns right", pad({}, {{GLFW_GAMEPAD_AXIS_LEFT_X, 0.9f}}), {{'L'}, {}}},
        {"a diagonal holds both keys", pad({}, {{GLFW_GAMEPAD_AXIS_LEFT_X, 0.7f}, {GLFW_GAMEPAD_AXIS_LEFT_Y, -0.7f}}),
         {{'I', 'L'}, {}}},
        {"a small tilt holds nothing", pad({}, {{GLFW_GAMEPAD_AXIS_LEFT_X, 0.5f}, {GLFW_GAMEPAD_AXIS_LEFT_Y, -0.3f}}),
         {{}, {}}},
        {"stick and D-pad together hold the key once", pad({GLFW_GAMEPAD_BUTTON_DPAD_UP}, {{GLFW_GAMEPAD_AXIS_LEFT_Y, -1.0f}}),
         {{'I'}, {}}},
        {"A is the jump key", pad({GLFW_GAMEPAD_BUTTON_A}), {{'B'}, {}}},
        {"Start is Esc", pad({GLFW_GAMEPAD_BUTTON_START}), {{keys::Esc}, {}}},
        {"B goes back", pad({GLFW_GAMEPAD_BUTTON_B}), {{kBack}, {}}},
        {"X, Y, the shoulders and Back do nothing",
         pad({GLFW_GAMEPAD_BUTTON_X, GLFW_GAMEPAD_BUTTON_Y, GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, GLFW_GAMEPAD_BUTTON_BACK}),
         {{}, {}}},
        {"right stick inside its dead zone does not aim", pad({}, {{GLFW_GAMEPAD_AXIS_RIGHT_Y, dz}}), {{}, {}}},
        {"right stick fully down aims fully down", pad({}, {{GLFW_GAMEPAD_AXIS_RIGHT_Y, 1.0f}}), {{}, 1.0f}},
        {"right stick fully up aims fully up", pad({}, {{GLFW_GAMEPAD_AXIS_RIGHT_Y, -1.0f}}), {{}, -1.0f}},
        {"the aim grows from zero at the dead zone's edge",
         pad({}, {{GLFW_GAMEPAD_AXIS_RIGHT_Y, dz + (1.0f - dz) / 2}}), {{}, 0.5f}},
        {"right stick sideways does not aim", pad({}, {{GLFW_GAMEPAD_AXIS_RIGHT_X, 1.0f}}), {{}, {}}},
        {"moving, jumping and aiming at once",
         pad({GLFW_GAMEPAD_BUTTON_A}, {{GLFW_GAMEPAD_AXIS_LEFT_Y, -1.0f}, {GLFW_GAMEPAD_AXIS_RIGHT_Y, -1.0f}}),
         {{'I', 'B'}, -1.0f}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GamepadReading reading = GamepadMapping::read(row.state, kControls);
        EXPECT_EQ(reading.keys, row.expected.keys);
        ASSERT_EQ(reading.lookY.has_value(), row.expected.lookY.has_value());
        if (reading.lookY) {
            EXPECT_NEAR(*reading.lookY, *row.expected.lookY, 1e-5f);
        }
    }
}

} // namespace
