// Where the window's keys and the gamepad's events go, without a window: to the level (a screen that
// records what it is handed), to the menu and to its key capture (the real menu behind its screen).
#include "base/KeyCodes.h"
#include "core/InputRouter.h"
#include "core/Menu.h"
#include "core/MenuScreen.h"
#include "platform/GamepadMapping.h"
#include "settings/SettingsManager.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vex::game::InputRouter;
using vex::game::Menu;
using vex::platform::GamepadMapping;
namespace keys = vex::keys;

struct Input {
    int code, action, device;
    bool operator==(const Input&) const = default;
};

class RecordingScreen : public vex::game::Screen {
public:
    void update(float) override {}
    void draw() override {}
    void handleInput(int code, int action, int device) override { inputs.push_back({code, action, device}); }
    void back() override { ++backs; }

    std::vector<Input> inputs;
    int backs = 0;
};

class NoMenuOutput : public vex::game::MenuOutput {
public:
    void showBackground(unsigned int) override {}
    void addText(const char*, float, float, const float (&)[3], float) override {}
    void play() override {}
    void stop() override {}
};

class InputRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        keys = vex::settings::SettingsManager::instance().keys;
        const int bound[] = {'W', 'S', 'A', 'D', keys::Space};
        std::copy(std::begin(bound), std::end(bound), keys);
        menu.showMenu();
    }

    // The events of the gamepad as Gamepad::poll hands them on.
    void gamepad(vex::game::Screen& screen, int code, int action = keys::Press) {
        router.gamepadEvent(screen, code, action);
    }

    int screenshots = 0;
    InputRouter router{[this] { ++screenshots; }};
    RecordingScreen level;
    NoMenuOutput output;
    Menu menu{output, 1000, 2000, [](int& x, int& y) { x = y = 0; }, [] { return 100.0; }};
    vex::game::MenuScreen menuScreen{menu, [] {}};
    int* keys = nullptr;
};

TEST_F(InputRouterTest, WindowKeysReachTheScreenInGlfw2CodesWithoutRepeats) {
    struct Row {
        const char* name;
        std::vector<std::pair<int, int>> events; // GLFW 3 key, action
        std::vector<Input> handed;
        int screenshots;
    };
    const Row rows[] = {
        {"a key held down until the X server repeats it counts once",
         {{GLFW_KEY_W, GLFW_PRESS}, {GLFW_KEY_W, GLFW_REPEAT}, {GLFW_KEY_W, GLFW_REPEAT}, {GLFW_KEY_W, GLFW_RELEASE}},
         {{'W', keys::Press, keys::Keyboard}, {'W', keys::Release, keys::Keyboard}},
         0},
        {"special keys get their GLFW 2 codes",
         {{GLFW_KEY_ESCAPE, GLFW_PRESS}, {GLFW_KEY_F5, GLFW_PRESS}, {GLFW_KEY_LEFT_CONTROL, GLFW_RELEASE}},
         {{keys::Esc, keys::Press, keys::Keyboard}, {keys::F5, keys::Press, keys::Keyboard},
          {keys::LeftCtrl, keys::Release, keys::Keyboard}},
         0},
        {"a key GLFW 2 had no code for goes nowhere", {{GLFW_KEY_UNKNOWN, GLFW_PRESS}, {GLFW_KEY_F25 + 1, GLFW_PRESS}}, {}, 0},
        {"F12 saves the frame once per press and is no key of the screen",
         {{GLFW_KEY_F12, GLFW_PRESS}, {GLFW_KEY_F12, GLFW_REPEAT}, {GLFW_KEY_F12, GLFW_RELEASE}}, {}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        level.inputs.clear();
        screenshots = 0;
        for (auto [key, action] : row.events) router.windowKey(level, key, action);
        EXPECT_EQ(level.inputs, row.handed);
        EXPECT_EQ(screenshots, row.screenshots);
    }
}

TEST_F(InputRouterTest, InKeyCaptureF12IsAKeyLikeAnyOther) {
    menu.showKeyCapture();
    ASSERT_TRUE(menuScreen.capturesKeys());
    router.windowKey(menuScreen, GLFW_KEY_F12, GLFW_PRESS);
    EXPECT_EQ(keys[vex::settings::SettingsManager::TurnLeft], keys::F12) << "key capture asks for left first";
    EXPECT_EQ(screenshots, 0);
}

TEST_F(InputRouterTest, GamepadPlaysTheLevelAsTheKeysDoAndBLeavesIt) {
    gamepad(level, 'W');
    gamepad(level, 'W', keys::Release);
    gamepad(level, keys::Space);
    gamepad(level, keys::Esc);
    const std::vector<Input> expected{{'W', keys::Press, keys::Keyboard},
                                      {'W', keys::Release, keys::Keyboard},
                                      {keys::Space, keys::Press, keys::Keyboard},
                                      {keys::Esc, keys::Press, keys::Keyboard}};
    EXPECT_EQ(level.inputs, expected);
    EXPECT_EQ(level.backs, 0);

    gamepad(level, GamepadMapping::kBack);
    gamepad(level, GamepadMapping::kBack, keys::Release);
    EXPECT_EQ(level.backs, 1) << "B goes back once, on its press";
    EXPECT_EQ(level.inputs, expected) << "B is no key";
}

TEST_F(InputRouterTest, GamepadSelectsInTheMenu) {
    gamepad(menuScreen, 'S'); // the stick down holds the backward key
    EXPECT_EQ(menu.state, Menu::kHelp);
    gamepad(menuScreen, 'S', keys::Release);
    gamepad(menuScreen, 'W');
    EXPECT_EQ(menu.state, Menu::kPlay);
}

// Key capture takes the keyboard's keys: the gamepad's stick and A must not become control keys, while
// Start (Esc) and B leave the capture with the keys as they were.
TEST_F(InputRouterTest, GamepadStandsBackInKeyCaptureButForStartAndB) {
    const std::vector<int> bound(keys, keys + vex::settings::SettingsManager::KeyCount);
    for (int leave : {int(keys::Esc), GamepadMapping::kBack}) {
        SCOPED_TRACE(leave == keys::Esc ? "Start" : "B");
        menu.showKeyCapture();
        for (int code : {int('W'), int('S'), int('A'), int('D'), keys::Space}) {
            gamepad(menuScreen, code);
            gamepad(menuScreen, code, keys::Release);
        }
        EXPECT_EQ(std::vector<int>(keys, keys + vex::settings::SettingsManager::KeyCount), bound);
        EXPECT_EQ(menu.captureIndex, 0);
        EXPECT_TRUE(menuScreen.capturesKeys());

        gamepad(menuScreen, leave);
        EXPECT_FALSE(menuScreen.capturesKeys());
        EXPECT_EQ(std::vector<int>(keys, keys + vex::settings::SettingsManager::KeyCount), bound);
    }
}

} // namespace
