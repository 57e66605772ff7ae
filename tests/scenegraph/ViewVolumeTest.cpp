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
