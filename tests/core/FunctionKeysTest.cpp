// The level's keys without a window: every row of the table with its log lines, what it does to the
// level state, what it asks of the game and its message; the order of the rows; and the level state
// that a new game starts from.
#include "LevelMessage.h"
#include "base/KeyCodes.h"
#include "base/LevelState.h"
#include "core/FunctionKeyOutput.h"
#include "core/FunctionKeys.h"
#include "settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using vex::LevelState;
using vex::game::FunctionKeys;
using vex::settings::SettingsManager;
namespace keys = vex::keys;

namespace {

using Message = vex::testing::LevelMessage;

// Keeps the messages and writes every other request as a line, in the order asked.
class RecordingOutput : public vex::game::FunctionKeyOutput {
public:
    void addMessage(const std::string& text, float lifetime, const float (&colour)[3], float divisor) override {
        EXPECT_EQ(divisor, 50.0f) << text;
        messages.push_back({text, lifetime, colour[0], colour[1], colour[2]});
    }
    void setSampling(unsigned char sampling) override { requests.push_back("sampling " + std::to_string(sampling)); }
    void setBlending(bool on) override { requests.push_back(on ? "blending on" : "blending off"); }
    void showWin() override { requests.push_back("win"); }
    void leaveLevel() override { requests.push_back("leave"); }

    std::vector<Message> messages;
    std::vector<std::string> requests;
};

std::string info(const std::string& line) { return "[INFO]      " + line; }

class FunctionKeysTest : public ::testing::Test {
protected:
    void SetUp() override { state.menuRequested = false; } // in the level

    // Presses the key; returns its log lines.
    std::string press(int key) {
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(functionKeys.press(key, controls)) << key;
        return ::testing::internal::GetCapturedStderr();
    }

    LevelState state;
    RecordingOutput output;
    FunctionKeys functionKeys{state, output};
    int* controls = SettingsManager::instance().keys;
};

// One press of each key from the state a game starts with.
TEST_F(FunctionKeysTest, EveryKeyFromTheStartOfAGame) {
    struct Row {
        const char* name;
        int key;
        std::string log;
        std::function<void(LevelState&)> change;
        std::vector<Message> messages;
        std::vector<std::string> requests;
    };
    const std::vector<Row> rows = {
        {"Esc", keys::Esc, info("Esc pressed...\n"), [](LevelState& s) { s.menuRequested = true; }, {}, {"leave"}},
        {"fire", controls[SettingsManager::Fire], info("Fire\n"), [](LevelState&) {}, {}, {}},
        {"jump", controls[SettingsManager::Jump], info("Jump\n"), [](LevelState&) {}, {}, {}},
        {"spectate", controls[SettingsManager::Spectate], info("Spectate\n"), [](LevelState&) {}, {}, {}},
        {"F1",
         keys::F1,
         info("Help\n"),
         [](LevelState&) {},
         {{"F2: FPS", 5, 1, 1, 1},
          {"F3: Wireframe", 5, 1, 1, 1},
          {"F4: Texture sampling", 5, 1, 1, 1},
          {"F5: Mipmaps", 5, 1, 1, 1},
          {"F6: VBO vs Vertex Arrays", 5, 1, 1, 1},
          {"F8: Frustum culling", 5, 1, 1, 1},
          {"F9: Transparency", 5, 1, 1, 1}},
         {}},
        {"F2", keys::F2, info("Show FPS\n"), [](LevelState& s) { s.showFPS = true; }, {}, {}},
        {"F3", keys::F3, info("Wireframe\n"), [](LevelState& s) { s.draw.wireframe = true; },
         {{"Wireframe: on", 2, 1, 1, 0}}, {}},
        {"F4", keys::F4, info("Mipmaps off\n") + info("Texture sampling nearest\n"),
         [](LevelState& s) {
             s.filterBit = 0;
             s.mipmapMode = LevelState::kMipmapsOff;
         },
         {{"Texture: nearest", 2, 0, 1, 1}}, {"sampling 0"}},
        {"F5", keys::F5, info("Mipmaps off\n"), [](LevelState& s) { s.mipmapMode = LevelState::kMipmapsOff; },
         {{"MM: off T: linear", 2, 1, 0, 1}}, {"sampling 4"}},
        {"F6", keys::F6, info("VBO vs Vertex array\n"), [](LevelState& s) { s.draw.useVBO = false; },
         {{"VBO: off", 2, 0, 0, 1}}, {}},
        {"F7", keys::F7, "", [](LevelState& s) { s.menuRequested = true; }, {}, {"win"}},
        {"F8", keys::F8, info("Frustum culling\n"), [](LevelState& s) { s.draw.frustumCulling = false; },
         {{"Frustum culling: off", 2, 0, 0, 1}}, {}},
        {"F9", keys::F9, info("Transparency\n"), [](LevelState& s) { s.transparency = false; },
         {{"Transparency: off", 2, 0, 1, 0}}, {"blending off"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        state = LevelState();
        state.menuRequested = false;
        output = RecordingOutput();
        LevelState expected = state;
        row.change(expected);
        EXPECT_EQ(press(row.key), row.log);
        EXPECT_EQ(state, expected);
        EXPECT_EQ(output.messages, row.messages);
        EXPECT_EQ(output.requests, row.requests);
    }
}

TEST_F(FunctionKeysTest, TogglesSwitchBackOnTheSecondPress) {
    for (int key : {keys::F2, keys::F3, keys::F6, keys::F8, keys::F9}) {
        press(key);
        press(key);
    }
    LevelState start;
    start.menuRequested = false;
    EXPECT_EQ(state, start);
    EXPECT_EQ(output.messages, (std::vector<Message>{{"Wireframe: on", 2, 1, 1, 0},
                                                      {"Wireframe: off", 2, 1, 1, 0},
                                                      {"VBO: off", 2, 0, 0, 1},
                                                      {"VBO: on", 2, 0, 0, 1},
                                                      {"Frustum culling: off", 2, 0, 0, 1},
                                                      {"Frustum culling: on", 2, 0, 0, 1},
                                                      {"Transparency: off", 2, 0, 1, 0},
                                                      {"Transparency: on", 2, 0, 1, 0}}));
    EXPECT_EQ(output.requests, (std::vector<std::string>{"blending off", "blending on"}));
}

TEST_F(FunctionKeysTest, MipmapKeyCyclesThroughItsThreeModes) {
    EXPECT_EQ(press(keys::F5), info("Mipmaps off\n"));
    EXPECT_EQ(press(keys::F5), info("Mipmaps nearest\n"));
    EXPECT_EQ(press(keys::F5), info("Mipmaps linear\n"));
    EXPECT_EQ(output.messages, (std::vector<Message>{{"MM: off T: linear", 2, 1, 0, 1},
                                                      {"MM: nearest", 2, 1, 0, 1},
                                                      {"MM: linear", 2, 1, 0, 1}}));
    EXPECT_EQ(output.requests, (std::vector<std::string>{"sampling 4", "sampling 5", "sampling 6"}));
}

TEST_F(FunctionKeysTest, SamplingKeySwitchesMipmapsOffFirst) {
    EXPECT_EQ(press(keys::F4), info("Mipmaps off\n") + info("Texture sampling nearest\n"));
    EXPECT_EQ(press(keys::F4), info("Mipmaps off\n") + info("Texture sampling linear\n"));
    press(keys::F4);
    EXPECT_EQ(press(keys::F5), info("Mipmaps nearest\n")) << "F4 left the mipmaps off";
    press(keys::F5);
    EXPECT_EQ(press(keys::F5), info("Mipmaps off\n"));
    EXPECT_EQ(output.messages, (std::vector<Message>{{"Texture: nearest", 2, 0, 1, 1},
                                                      {"Texture: linear", 2, 0, 1, 1},
                                                      {"Texture: nearest", 2, 0, 1, 1},
                                                      {"MM: nearest", 2, 1, 0, 1},
                                                      {"MM: linear", 2, 1, 0, 1},
                                                      {"MM: off T: nearest", 2, 1, 0, 1}}));
    EXPECT_EQ(output.requests, (std::vector<std::string>{"sampling 0", "sampling 4", "sampling 0", "sampling 1",
                                                         "sampling 2", "sampling 0"}));
}

TEST_F(FunctionKeysTest, ConfigurableKeysComeBeforeFunctionKeysButNotBeforeEsc) {
    controls[SettingsManager::Fire] = keys::F3;
    controls[SettingsManager::Spectate] = keys::F9;
    controls[SettingsManager::Jump] = keys::Esc;
    EXPECT_EQ(press(keys::F3), info("Fire\n"));
    EXPECT_EQ(press(keys::F9), info("Spectate\n"));
    EXPECT_FALSE(state.draw.wireframe);
    EXPECT_TRUE(state.transparency);
    EXPECT_TRUE(output.messages.empty());
    EXPECT_TRUE(output.requests.empty());
    EXPECT_EQ(press(keys::Esc), info("Esc pressed...\n")) << "Esc is never hidden";
    EXPECT_TRUE(state.menuRequested);
}

TEST_F(FunctionKeysTest, OtherKeysDoNothing) {
    const LevelState before = state;
    for (int key : {int('W'), keys::F10, keys::F12, keys::Enter, keys::Up}) {
        SCOPED_TRACE(key);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(functionKeys.press(key, controls));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
    EXPECT_EQ(state, before);
    EXPECT_TRUE(output.messages.empty());
    EXPECT_TRUE(output.requests.empty());
}

// Everything the keys and the meals change goes back with the level state, so the next game (or the
// next test) starts as the first: F5 from there says what it says from the start.
TEST_F(FunctionKeysTest, ResetBringsBackTheStartOfAGame) {
    for (int key : {keys::F2, keys::F3, keys::F4, keys::F5, keys::F6, keys::F8, keys::F9}) press(key);
    state.eatablesLeft = 3;
    ASSERT_NE(state, LevelState());
    state.reset();
    EXPECT_EQ(state, LevelState());
    EXPECT_EQ(state.eatablesLeft, LevelState::kMealsToWin);
    EXPECT_TRUE(state.menuRequested) << "a game starts in the menu";
    EXPECT_EQ(state.sampling(), LevelState::kLinearFilter | LevelState::kMipmapsLinear);
    EXPECT_EQ(state.draw, vex::DrawOptions());
    EXPECT_TRUE(state.transparency);
    output = RecordingOutput();
    EXPECT_EQ(press(keys::F5), info("Mipmaps off\n"));
    EXPECT_EQ(output.messages, (std::vector<Message>{{"MM: off T: linear", 2, 1, 0, 1}}));
}

} // namespace
