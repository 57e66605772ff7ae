// The shipped level parses to its end and gives the camera, the creature and the sky their nodes.
#include "base/FileText.h"
#include "loader/SceneParser.h"
#include "RecordingSceneBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(LevelFileTest, Level1ParsesCompletely) {
    const vex::FileText file(GRUMBIT_SOURCE_DIR "/data/scenes/level1.scene", vex::FileKind::Level);
    ASSERT_TRUE(file.readable());
    vex::testing::RecordingSceneBuilder builder;
    vex::loader::SceneParser parser(file.view(), "level1.scene", builder);
    ::testing::internal::CaptureStderr();
    int result = parser.parse();
    std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(result, 0) << errors;

    const auto& calls = builder.calls;
    EXPECT_EQ(calls.back(), "finish");
    auto starts = [&](const std::string& prefix) {
        return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(starts("sound background.wav background"), 1);
    EXPECT_EQ(starts("camera matrices group("), 1);
    EXPECT_EQ(starts("collision c0:meadow"), 1);
    EXPECT_EQ(starts("dlight"), 1);
    EXPECT_EQ(starts("actor c3:"), 1) << "the creature's body comes first";
    EXPECT_EQ(starts("skybox sky"), 1);
    ASSERT_EQ(builder.lights.size(), 1u);
    // the sun lights the toon materials, the far hills and the shadow pass
    EXPECT_EQ(builder.lights[0].programs.size(), 3u);
}
