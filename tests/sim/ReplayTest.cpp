// Replays of the level simulator: what is written reads back to the same frames, bit for bit, and a
// damaged file is refused with its reason.
#include "sim/Replay.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using vex::scenegraph::HeldMoves;
using vex::sim::Replay;

namespace {

HeldMoves keys(bool forward, bool backward, bool left, bool right) {
    HeldMoves held;
    held.forward = forward, held.backward = backward, held.left = left, held.right = right;
    return held;
}

TEST(ReplayTest, WrittenFramesReadBackExactly) {
    vex::testing::ScopedWorkDir work;
    Replay replay;
    replay.seed = 12345678901234ull;
    replay.frameSeconds = 1.0f / 60.0f;
    replay.stage = 3;
    for (int i = 0; i < 5; ++i) replay.frames.push_back(keys(true, false, i == 2, false));
    replay.frames.push_back(keys(false, false, false, false));
    replay.frames.push_back(keys(false, true, false, true));
    ASSERT_TRUE(replay.write("play.replay"));
    std::string error;
    std::optional<Replay> read = Replay::read("play.replay", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->seed, replay.seed);
    EXPECT_EQ(read->frameSeconds, replay.frameSeconds) << "the same bits";
    EXPECT_EQ(read->stage, 3);
    ASSERT_EQ(read->frames.size(), replay.frames.size());
    for (size_t i = 0; i < replay.frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read->frames[i].forward, replay.frames[i].forward);
        EXPECT_EQ(read->frames[i].backward, replay.frames[i].backward);
        EXPECT_EQ(read->frames[i].left, replay.frames[i].left);
        EXPECT_EQ(read->frames[i].right, replay.frames[i].right);
    }
}

struct DamagedCase {
    const char* name;
    std::string text;
    const char* reason;
};

class DamagedReplayTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedReplayTest, IsRefusedWithItsReason) {
    vex::testing::ScopedWorkDir work;
    std::ofstream("bad.replay") << GetParam().text;
    std::string error;
    EXPECT_FALSE(Replay::read("bad.replay", error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

const char* const kHeader = "grumbit-sim replay 1\nseed 1\nframe-time 0x1.111112p-6\nstage 0\n";

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedReplayTest,
    ::testing::Values(DamagedCase{"NotAReplay", "hello\n", "is not a replay"},
                      DamagedCase{"NoFrameCount", "grumbit-sim replay 1\nseed 1\nframe-time 0.1\nstage 0\n", "header"},
                      DamagedCase{"FrameTimeZero", "grumbit-sim replay 1\nseed 1\nframe-time 0\nstage 0\nframes 1\n1 F\n", "frame time"},
                      DamagedCase{"UnknownKey", std::string(kHeader) + "frames 2\n2 FX\n", "malformed"},
                      DamagedCase{"TooManyFrames", std::string(kHeader) + "frames 2\n3 F\n", "malformed"},
                      DamagedCase{"TooFewFrames", std::string(kHeader) + "frames 4\n3 F\n", "3 of 4 frames"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayTest, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(Replay::read("/nonexistent/play.replay", error));
    EXPECT_EQ(error, "cannot open /nonexistent/play.replay");
}

} // namespace
