// The two screens the game manager drives, without a window: the menu's screen over the real menu, a
// level screen whose keys are the real function keys, and the switch between them on the level state:
// menu, level, menu, level again, win screen.
#include "base/KeyCodes.h"
#include "base/LevelState.h"
#include "core/FunctionKeyOutput.h"
#include "core/FunctionKeys.h"
#include "core/Menu.h"
#include "core/MenuScreen.h"
#include "core/Screen.h"
#include "core/ScreenSwitch.h"
#include "platform/GamepadMapping.h"
#include "settings/SettingsManager.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using vex::LevelState;
using vex::game::Menu;
using vex::game::Screen;
namespace keys = vex::keys;

namespace {

// The menu's requests as the game makes them: Play leaves the menu through the level state.
class GameLikeMenuOutput : public vex::game::MenuOutput {
public:
    explicit GameLikeMenuOutput(LevelState& state) : state(state) {}
    void showBackground(unsigned int texture) override { background = texture; }
    void addText(const char* text, float, float, const float (&)[3], float) override { texts.push_back(text); }
    void play() override { state.menuRequested = false; }
    void stop() override { ++stops; }

    LevelState& state;
    unsigned int background = 0;
    std::vector<std::string> texts;
    int stops = 0;
};

// The level's screen with the real keys; it records its calls, the win screen goes to the menu.
class RecordingLevelScreen : public Screen, public vex::game::FunctionKeyOutput {
public:
    RecordingLevelScreen(LevelState& state, Menu& menu) : keys(state, *this), menu(menu) {}

    void enter() override { calls.push_back("enter"); }
    void update(float) override { calls.push_back("update"); }
    void draw() override { calls.push_back("draw"); }
    void handleInput(int code, int action, int device) override {
        calls.push_back("input " + std::to_string(code));
        if (device == vex::keys::Keyboard && action == vex::keys::Press)
            keys.press(code, vex::settings::SettingsManager::instance().keys);
    }
    void back() override { calls.push_back("back"); }

    void addMessage(const std::string&, float, const float (&)[3], float) override {}
    void setSampling(unsigned char) override {}
    void setBlending(bool) override {}
    void showWin() override { menu.showWin(); }
    void leaveLevel() override { calls.push_back("leave"); }

    std::vector<std::string> calls;

private:
    vex::game::FunctionKeys keys;
    Menu& menu;
};

constexpr unsigned int kMenuTex = 11, kWinTex = 15;

class ScreenSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        menu.menuBackground = kMenuTex;
        menu.winBackground = kWinTex;
        menu.showMenu();
    }

    // One loop pass as the game manager runs it: the screen of the pass, its update and its frame.
    Screen& pass() {
        Screen& screen = screens.select();
        screen.update(1.0f / 60.0f);
        screen.draw();
        return screen;
    }
    // Input during the pass, as GLFW delivers it in the swap.
    void press(int key) {
        screens.current().handleInput(key, keys::Press, keys::Keyboard);
        screens.current().handleInput(key, keys::Release, keys::Keyboard);
    }

    LevelState state;
    GameLikeMenuOutput menuOutput{state};
    double now = 100.0;
    // Cursor at the top of the window, above every hover band: only keys select.
    Menu menu{menuOutput, 1000, 1000, [](int& x, int& y) { x = y = 0; }, [this] { return now; }};
    int menuFrames = 0;
    vex::game::MenuScreen menuScreen{menu, [this] { ++menuFrames; }};
    RecordingLevelScreen level{state, menu};
    vex::game::ScreenSwitch screens{menuScreen, level, state};
};

TEST_F(ScreenSwitchTest, MenuLevelMenuLevelWinScreen) {
    // The game starts in the menu, which is shown (not entered) from the first pass on.
    EXPECT_EQ(&screens.current(), &menuScreen);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(&pass(), &menuScreen);
    EXPECT_EQ(&pass(), &menuScreen);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[INFO]      Menu ready\n") << "said once";
    EXPECT_EQ(menuFrames, 2);
    EXPECT_NE(std::find(menuOutput.texts.begin(), menuOutput.texts.end(), "Play"), menuOutput.texts.end());

    // Play: the rest of the pass's input still goes to the menu; the next pass enters the level.
    press(keys::Enter);
    EXPECT_FALSE(state.menuRequested);
    EXPECT_EQ(&screens.current(), &menuScreen);
    screens.current().handleInput(0, 3, keys::MouseWheel); // the menu ignores the wheel
    EXPECT_TRUE(level.calls.empty());
    EXPECT_EQ(&pass(), &level);
    EXPECT_EQ(&pass(), &level);
    EXPECT_EQ(level.calls, (std::vector<std::string>{"enter", "update", "draw", "update", "draw"}));
    EXPECT_EQ(menuFrames, 2) << "the menu draws nothing while the level runs";

    // Esc in the level: back to the main menu, Play still selected.
    level.calls.clear();
    screens.current().handleInput(0, 3, keys::MouseWheel);
    press(keys::Esc);
    EXPECT_EQ(level.calls, (std::vector<std::string>{"input 0", "input 257", "leave", "input 257"}));
    EXPECT_EQ(&pass(), &menuScreen);
    EXPECT_EQ(menu.state, Menu::kPlay);
    EXPECT_EQ(menuOutput.background, kMenuTex);

    // Play again: the level is entered again (it resumes where it was).
    level.calls.clear();
    press(keys::Enter);
    EXPECT_EQ(&pass(), &level);
    EXPECT_EQ(level.calls.front(), "enter");

    // F7: the win screen, on which a key ends the game once it has been up long enough.
    press(keys::F7);
    EXPECT_TRUE(state.menuRequested);
    EXPECT_EQ(&pass(), &menuScreen);
    EXPECT_EQ(menu.state, Menu::kWin);
    EXPECT_EQ(menuOutput.background, kWinTex);
    EXPECT_EQ(menuOutput.stops, 0);
    now += Menu::kWinKeyDelay;
    press('X');
    EXPECT_EQ(menuOutput.stops, 1);
}

TEST_F(ScreenSwitchTest, BackAndKeyCaptureGoToTheScreenShown) {
    // The menu's back on the main menu does nothing; key capture takes every key.
    screens.current().back();
    EXPECT_EQ(menu.state, Menu::kPlay);
    EXPECT_FALSE(screens.current().capturesKeys());
    press(keys::Down);
    press(keys::Down);
    press(keys::Enter); // Settings
    EXPECT_TRUE(screens.current().capturesKeys());
    screens.current().back();
    EXPECT_FALSE(screens.current().capturesKeys()) << "back leaves key capture";

    // In the level the screen's own back is asked, and it never captures keys.
    press(keys::Up);
    press(keys::Up);
    press(keys::Enter); // Play
    pass();
    screens.current().back();
    EXPECT_EQ(level.calls.back(), "back");
    EXPECT_FALSE(screens.current().capturesKeys());
}

// Two screens that record the input they get; either may be in key capture.
class RecordingScreen : public Screen {
public:
    void update(float) override {}
    void draw() override {}
    void handleInput(int code, int action, int device) override {
        calls.push_back("input " + std::to_string(code) + " " + std::to_string(action) + " " + std::to_string(device));
    }
    void back() override { calls.push_back("back"); }
    bool capturesKeys() const override { return capturing; }

    bool capturing = false;
    std::vector<std::string> calls;
};

// The gamepad's keys and the screenshot key, on a screen that captures keys and on one that does not,
// and always on the screen shown.
TEST(ScreenRouting, GamepadAndScreenshotKeysGoByTheScreenShown) {
    constexpr int kBack = vex::platform::GamepadMapping::kBack;
    struct Row {
        const char* name;
        bool capturing;
        int code, action;
        std::vector<std::string> calls;
    };
    const std::vector<Row> rows = {
        {"B press is back", false, kBack, keys::Press, {"back"}},
        {"B release does nothing", false, kBack, keys::Release, {}},
        {"B leaves key capture", true, kBack, keys::Press, {"back"}},
        {"a stick key as a keyboard key", false, 'W', keys::Press, {"input 87 1 1"}},
        {"its release too", false, 'W', keys::Release, {"input 87 0 1"}},
        {"A as the jump key", false, keys::Space, keys::Press, {"input 32 1 1"}},
        {"key capture takes no gamepad key", true, 'W', keys::Press, {}},
        {"but Start", true, keys::Esc, keys::Press, {"input 257 1 1"}},
        {"Start outside key capture", false, keys::Esc, keys::Press, {"input 257 1 1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (bool inLevel : {false, true}) {
            LevelState state;
            state.menuRequested = !inLevel;
            RecordingScreen menu, level;
            vex::game::ScreenSwitch screens{menu, level, state};
            screens.select();
            RecordingScreen& shown = inLevel ? level : menu;
            shown.capturing = row.capturing;
            screens.gamepadKey(row.code, row.action);
            EXPECT_EQ(shown.calls, row.calls);
            EXPECT_TRUE((inLevel ? menu : level).calls.empty()) << "the screen not shown hears nothing";
        }
    }

    LevelState state;
    RecordingScreen menu, level;
    vex::game::ScreenSwitch screens{menu, level, state};
    EXPECT_TRUE(screens.savesFrame(keys::F12));
    EXPECT_FALSE(screens.savesFrame(keys::F11));
    menu.capturing = true;
    EXPECT_FALSE(screens.savesFrame(keys::F12)) << "in key capture F12 may become a control key";
}

// The window's keys as GLFW 3 reports them reach the screen shown in GLFW 2 codes, each press once
// however long the key is held (the X server repeats it); F12 saves the frame but in key capture.
TEST(ScreenRouting, WindowKeysReachTheScreenShownInGlfw2CodesWithoutRepeats) {
    struct Row {
        const char* name;
        bool capturing;
        std::vector<std::pair<int, int>> events; // GLFW 3 key, action
        std::vector<std::string> calls;
        int screenshots;
    };
    const std::vector<Row> rows = {
        {"a held key counts once", false,
         {{GLFW_KEY_W, GLFW_PRESS}, {GLFW_KEY_W, GLFW_REPEAT}, {GLFW_KEY_W, GLFW_REPEAT}, {GLFW_KEY_W, GLFW_RELEASE}},
         {"input 87 1 1", "input 87 0 1"}, 0},
        {"special keys get their GLFW 2 codes", false,
         {{GLFW_KEY_ESCAPE, GLFW_PRESS}, {GLFW_KEY_F5, GLFW_PRESS}, {GLFW_KEY_LEFT_CONTROL, GLFW_RELEASE}},
         {"input 257 1 1", "input 262 1 1", "input 289 0 1"}, 0},
        {"a key GLFW 2 had no code for goes nowhere", false, {{GLFW_KEY_UNKNOWN, GLFW_PRESS}}, {}, 0},
        {"F12 saves the frame once a press", false,
         {{GLFW_KEY_F12, GLFW_PRESS}, {GLFW_KEY_F12, GLFW_REPEAT}, {GLFW_KEY_F12, GLFW_RELEASE}}, {}, 1},
        {"in key capture F12 is a key", true, {{GLFW_KEY_F12, GLFW_PRESS}, {GLFW_KEY_F12, GLFW_RELEASE}},
         {"input 269 1 1", "input 269 0 1"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LevelState state;
        RecordingScreen menu, level;
        menu.capturing = row.capturing;
        vex::game::ScreenSwitch screens{menu, level, state};
        int screenshots = 0;
        for (auto [key, action] : row.events) screenshots += screens.windowKey(key, action);
        EXPECT_EQ(menu.calls, row.calls);
        EXPECT_EQ(screenshots, row.screenshots);
        EXPECT_TRUE(level.calls.empty()) << "the screen not shown hears nothing";
    }
}

// A pass that finds the screen it already shows enters nothing, however often the state is read.
TEST_F(ScreenSwitchTest, OnlyAChangeEnters) {
    state.menuRequested = false;
    for (int i = 0; i < 3; ++i) screens.select();
    state.menuRequested = true;
    screens.select();
    state.menuRequested = false;
    screens.select();
    EXPECT_EQ(level.calls, (std::vector<std::string>{"enter", "enter"}));
}

} // namespace
