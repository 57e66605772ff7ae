// The camera's view volume: the sphere round it and which boxes may be seen.
#include "scenegraph/ViewVolume.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

using vex::scenegraph::ViewVolume;

namespace {

constexpr float kHalfAngle = 0.52359837f;
constexpr float kAspect = 4.0f / 3.0f;

// The level's camera numbers with a far plane of 100, so that boxes beyond it can still lie inside the
// sphere; without a view the camera stands at the origin looking along -z.
ViewVolume levelVolume(glm::mat4 view = glm::mat4(1.0f)) {
    return ViewVolume(glm::perspective(60.0f * 0.017453293f, kAspect, 0.01f, 100.0f), view, kHalfAngle, 0.01f, 100.0f,
                      kAspect);
}

TEST(ViewVolumeTest, SphereCentreMovesWithTheViewAndTheCornerDoesNot) {
    const glm::mat4 view = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -10.0f});
    const ViewVolume volume = levelVolume(view);
    const glm::vec3 centre(0.0f, 50.005f, -10.0f);
    const float h = std::tan(kHalfAngle) * 100.0f;
    EXPECT_NEAR(volume.sphereCentre().x, centre.x, 1e-4f);
    EXPECT_NEAR(volume.sphereCentre().y, centre.y, 1e-4f);
    EXPECT_NEAR(volume.sphereCentre().z, centre.z, 1e-4f);
    EXPECT_NEAR(volume.sphereRadius(), glm::length(glm::vec3(kAspect * h, 100.0f, h) - centre), 1e-3f);
    EXPECT_EQ(volume.eyePosition(), glm::vec3(0.0f, 0.0f, 10.0f));
}

TEST(ViewVolumeTest, VisibilityOfBoxes) {
    const ViewVolume volume = levelVolume();
    ASSERT_NEAR(volume.sphereRadius(), 108.4f, 0.1f); // centre (0, 50, 0)
    const struct {
        const char* name;
        glm::vec3 min, max;
        bool visible;
    } cases[] = {
        {"inside", {-1, -1, -11}, {1, 1, -9}, true},
        {"straddling the left plane", {-20, -1, -10}, {-5, 1, -9}, true},
        {"straddling the near plane", {-1, -1, -5}, {1, 1, 5}, true},
        {"wholly left of the left plane", {-30, -1, -10}, {-20, 1, -9}, false},
        {"wholly above the top plane", {-1, 20, -10}, {1, 30, -9}, false},
        {"behind the camera", {-1, -1, 5}, {1, 1, 10}, false},
        {"beyond far, inside the sphere", {-1, 45, -104}, {1, 50, -101}, false},
        {"in the frustum but outside the sphere", {69, -51, -99}, {70, -50, -98}, false},
        {"wider than the whole view", {-500, -500, -50}, {500, 500, -40}, false},
        {"around the camera, within the sphere", {-30, -30, -30}, {30, 30, 30}, true},
        {"around the camera, a corner outside the sphere", {-50, -50, -50}, {50, 50, 50}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(volume.isVisible(row.min.x, row.min.y, row.min.z, row.max.x, row.max.y, row.max.z), row.visible);
    }
}

} // namespace

namespace {

// The test as the camera describes it, corner by corner: each corner's distance from the sphere's
// centre, then each corner through the camera matrix against the six clip planes.
bool visibleByTheRule(const ViewVolume& volume, glm::vec3 low, glm::vec3 high) {
    int outside[6] = {};
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 corner(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z, 1.0f);
        if (glm::length(glm::vec3(corner) - volume.sphereCentre()) > volume.sphereRadius()) return false;
        const glm::vec4 clip = volume.cameraMatrix() * corner;
        const float w = clip.w + 0.0001f;
        outside[0] += clip.x > w;
        outside[1] += clip.x < -w;
        outside[2] += clip.y > w;
        outside[3] += clip.y < -w;
        outside[4] += clip.z > w;
        outside[5] += clip.z < -w;
    }
    for (int count : outside)
        if (count == 8) return false;
    return true;
}

TEST(ViewVolumeTest, AnswersAsTheCornerByCornerRuleForBoxesAllRound) {
    const glm::mat4 views[] = {
        glm::mat4(1.0f),
        glm::lookAt(glm::vec3(3.0f, -8.0f, 2.0f), glm::vec3(0.0f, 0.0f, 0.5f), glm::vec3(0.0f, 0.0f, 1.0f)),
        glm::lookAt(glm::vec3(-40.0f, 25.0f, 6.0f), glm::vec3(-30.0f, 10.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)),
    };
    unsigned state = 12345; // a fixed sequence: the same boxes every run
    auto next = [&state](float low, float high) {
        state = state * 1664525u + 1013904223u;
        return low + (high - low) * float(state >> 8) / float(1u << 24);
    };
    for (const glm::mat4& view : views) {
        const ViewVolume volume = levelVolume(view);
        int visible = 0, hidden = 0;
        for (int box = 0; box < 4000; ++box) {
            const glm::vec3 low(next(-120, 120), next(-120, 120), next(-120, 120));
            const glm::vec3 high = low + glm::vec3(next(0, 30), next(0, 30), next(0, 30));
            const bool expected = visibleByTheRule(volume, low, high);
            ASSERT_EQ(volume.isVisible(low.x, low.y, low.z, high.x, high.y, high.z), expected)
                << "box " << box << " from " << low.x << ", " << low.y << ", " << low.z;
            (expected ? visible : hidden) += 1;
        }
        // Both answers come up often enough for the comparison to mean something.
        EXPECT_GT(visible, 100);
        EXPECT_GT(hidden, 100);
    }
}

} // namespace
