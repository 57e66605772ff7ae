// Where the pointer to a place goes: over it while it is in view, else on the frame inside the window's
// edge in the direction it lies, and the way to turn for a place behind the camera.
#include "hud/EdgePointer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

using vex::hud::EdgePointer;

namespace {

constexpr float kAspect = 4.0f / 3.0f;
constexpr float kPi = 3.14159265f;

// A camera at the origin looking along +y, z up, 60 degrees high, as the level's.
glm::mat4 camera() {
    return glm::perspective(glm::radians(60.0f), kAspect, 0.01f, 1000.0f) *
           glm::lookAt(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
}

struct PointerCase {
    const char* name;
    glm::vec3 target;
    bool inView;
    glm::vec2 place;
    float angle; // radians
};

class EdgePointerTest : public ::testing::TestWithParam<PointerCase> {};

TEST_P(EdgePointerTest, PointsAtThePlaceOrFromTheEdgeTowardsIt) {
    const PointerCase& c = GetParam();
    const EdgePointer::Placement at = EdgePointer::place(camera(), kAspect, c.target);
    EXPECT_EQ(at.inView, c.inView);
    EXPECT_NEAR(at.place.x, c.place.x, 1e-3f);
    EXPECT_NEAR(at.place.y, c.place.y, 1e-3f);
    // Angles compare round the circle.
    EXPECT_NEAR(std::remainder(at.angle - c.angle, 2.0f * kPi), 0.0f, 1e-3f);
}

constexpr float kIn = EdgePointer::kInset;

INSTANTIATE_TEST_SUITE_P(
    Places, EdgePointerTest,
    ::testing::Values(PointerCase{"AheadInTheMiddle", {0, 5, 0}, true, {0, 0}, -kPi / 2},
                      // tan(30) * 5 = 2.887 is the half height at 5 ahead; half of that is y 0.5.
                      PointerCase{"AheadAndUp", {0, 5, 1.4434f}, true, {0, 0.5f}, -kPi / 2},
                      PointerCase{"FarToTheRight", {50, 5, 0}, false, {kIn, 0}, 0},
                      PointerCase{"FarToTheLeft", {-50, 5, 0}, false, {-kIn, 0}, kPi},
                      PointerCase{"BelowTheView", {0, 1, -5}, false, {0, -kIn}, -kPi / 2},
                      // Equally far right and up in pixels meets the frame's top first (the window is wide).
                      PointerCase{"UpAndRightInPixels", {30, 5, 30}, false, {kIn * 0.75f, kIn}, kPi / 4},
                      PointerCase{"BehindToTheRightTurnsRight", {3, -5, 0}, false, {kIn, 0}, 0},
                      PointerCase{"BehindToTheLeftTurnsLeft", {-3, -5, 0}, false, {-kIn, 0}, kPi},
                      PointerCase{"DeadBehindTurnsRound", {0, -5, 0}, false, {0, -kIn}, -kPi / 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Just inside the frame is in view, just outside points from the edge.
TEST(EdgePointerEdgeTest, TheFrameDecidesWhatIsInView) {
    const float halfWidth = std::tan(glm::radians(30.0f)) * 10.0f * kAspect;
    EXPECT_TRUE(EdgePointer::place(camera(), kAspect, {halfWidth * (kIn - 0.01f), 10, 0}).inView);
    const EdgePointer::Placement outside = EdgePointer::place(camera(), kAspect, {halfWidth * (kIn + 0.01f), 10, 0});
    EXPECT_FALSE(outside.inView);
    EXPECT_NEAR(outside.place.x, kIn, 1e-4f);
}

} // namespace
