// The game thread with a real window: the GL state it sets up, the order of a level frame's calls,
// the frame times, and clean-up after a stop request.
#include "core/GameDirector.h"
#include "core/GameManager.h"
#include "core/LevelScreen.h"
#include "scenegraph/BakedSky.h"
#include "settings/SettingsManager.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using vex::game::GameManager;

// Records what the game thread asks of a director; ends the game after three level frames.
class RecordingDirector : public vex::game::GameDirector {
public:
    struct GLState {
        bool depthTest, cullFace, blend;
        int depthFunc, frontFace, blendSource, blendDestination, profileMask;
        float clearColour[4];
        int viewport[4];
    };

    std::vector<std::string> calls;
    std::vector<float> frameTimes; // what update got
    std::vector<float> realTimes;  // what measureFrame got
    GLState state{};

    void init() override {
        calls.push_back("init");
        state.depthTest = glIsEnabled(GL_DEPTH_TEST);
        state.cullFace = glIsEnabled(GL_CULL_FACE);
        state.blend = glIsEnabled(GL_BLEND);
        glGetIntegerv(GL_DEPTH_FUNC, &state.depthFunc);
        glGetIntegerv(GL_FRONT_FACE, &state.frontFace);
        glGetIntegerv(GL_BLEND_SRC_RGB, &state.blendSource);
        glGetIntegerv(GL_BLEND_DST_RGB, &state.blendDestination);
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &state.profileMask);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, state.clearColour);
        glGetIntegerv(GL_VIEWPORT, state.viewport);
        GameManager::instance().levelState().menuRequested = false;
    }
    void resume() override { calls.push_back("resume"); }
    void measureFrame(float seconds) override { realTimes.push_back(seconds); }
    void update(float seconds) override {
        calls.push_back("update");
        frameTimes.push_back(seconds);
        // A pause after the first frame, as a stopped process or a debugger makes one.
        if (frameTimes.size() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    void drawShadowPass() override { calls.push_back("shadow"); }
    void drawDepthPass() override { calls.push_back("depth"); }
    void drawColorPass() override {
        calls.push_back("color");
        // Two frames drawn unseen while loading, then three level frames.
        if (++levelFrames == 5) GameManager::instance().stop();
    }
    void cleanup() override { calls.push_back("cleanup"); }

private:
    int levelFrames = 0;
};

// Runs the game at 320 x 200 with the director until it stops, from a copy of the staged game (the game
// reads shaders and images relative to its working directory).
void runGame(std::unique_ptr<vex::game::GameDirector> director) {
    vex::testing::closeGLTestWindow();
    vex::testing::ScopedWorkDir work;
    std::filesystem::copy(GRUMBIT_GAME_DIR, work.path(), std::filesystem::copy_options::recursive);
    auto& settings = vex::settings::SettingsManager::instance();
    settings.setInt("width", 320);
    settings.setInt("height", 200);
    settings.setInt("show mouse", 1);

    GameManager& game = GameManager::instance();
    game.setDirector(std::move(director));
    game.start();
    // Should the loop never reach three level frames, end it rather than hang the test.
    std::atomic<bool> ended{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 300 && !ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!ended) game.stop();
    });
    game.waitForEnd();
    ended = true;
    watchdog.join();
}

TEST(GameManagerGame, RunsInitLevelFramesAndCleanupOnTheGameThread) {
    auto owned = std::make_unique<RecordingDirector>();
    RecordingDirector& director = *owned;
    runGame(std::move(owned));
    GameManager& game = GameManager::instance();

    // Loading draws the level twice, unseen (the drivers build their shader variants then, not in the
    // first frame); leaving the menu for the level resumes it, once.
    const std::vector<std::string> expected{
        "init",   "shadow", "depth",  "color", "shadow", "depth", "color", "resume", "update", "shadow", "depth",
        "color",  "update", "shadow", "depth", "color",  "update", "shadow", "depth", "color", "cleanup"};
    EXPECT_EQ(director.calls, expected);
    EXPECT_FALSE(game.running);
    EXPECT_TRUE(game.initialized);
    EXPECT_NE(game.shadowmapProgram, 0u);
    EXPECT_NE(game.outlineProgram, 0u);

    ASSERT_EQ(director.frameTimes.size(), 3u);
    ASSERT_EQ(director.realTimes.size(), 3u);
    for (size_t frame = 0; frame < 3; ++frame) {
        EXPECT_GT(director.frameTimes[frame], 0.0f);
        EXPECT_FLOAT_EQ(director.frameTimes[frame],
                        std::min(director.realTimes[frame], vex::game::LevelScreen::kMaxStepSeconds));
    }
    // The pause is measured whole but moves the world by the cap only.
    EXPECT_GE(director.realTimes[1], 0.3f);
    EXPECT_FLOAT_EQ(director.frameTimes[1], vex::game::LevelScreen::kMaxStepSeconds);
    // The first frame time counts from the start of the timer, so the real times add up to the last timer value.
    EXPECT_NEAR(director.realTimes[0] + director.realTimes[1] + director.realTimes[2], game.lastTime, 1e-4);

    const RecordingDirector::GLState& state = director.state;
    EXPECT_TRUE(state.depthTest);
    EXPECT_TRUE(state.cullFace);
    EXPECT_TRUE(state.blend);
    EXPECT_EQ(state.depthFunc, GL_LEQUAL);
    EXPECT_EQ(state.frontFace, GL_CCW);
    EXPECT_EQ(state.blendSource, GL_SRC_ALPHA);
    EXPECT_EQ(state.blendDestination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(state.profileMask & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT);
    EXPECT_EQ(std::vector<float>(state.clearColour, state.clearColour + 4), (std::vector<float>{0, 0, 1, 0}));
    EXPECT_EQ(state.viewport[2], 320);
    EXPECT_EQ(state.viewport[3], 200);
}

// A level whose sky samples the painted map: clean-up deletes the map with the other GL objects.
TEST(GameManagerGame, CleanupReleasesTheSkysMap) {
    struct SkyDirector : RecordingDirector {
        unsigned map = 0;
        void init() override {
            RecordingDirector::init();
            map = vex::scenegraph::BakedSky::instance().cubeMap(200);
        }
    };
    auto owned = std::make_unique<SkyDirector>();
    SkyDirector& director = *owned;
    runGame(std::move(owned));
    EXPECT_NE(director.map, 0u);
    EXPECT_EQ(vex::scenegraph::BakedSky::instance().faceSize(), 0) << "the map outlived the game";
}

} // namespace
