// Camera logic without a window: view-volume sphere, visibility, dirty handling, the child.
#include "scenegraph/SGCamera.h"

#include "ProbeNode.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

using vex::scenegraph::SGCamera;
using vex::scenegraph::SGObject;
using vex::testing::ProbeNode;

namespace {

constexpr float kHalfAngle = 0.52359837f;
constexpr float kAspect = 4.0f / 3.0f;

// The level's camera numbers with a far plane of 100, so that boxes beyond it can still lie inside the
// view-volume sphere; the camera stands at the origin looking along -z.
SGCamera& levelCamera(glm::mat4 view = glm::mat4(1.0f)) {
    SGCamera& camera = SGCamera::instance();
    if (!camera.getChild()) camera.setChild(new SGObject());
    camera.setViewVolume(kHalfAngle, 0.01f, 100.0f, kAspect);
    camera.setProjection(glm::perspective(60.0f * 0.017453293f, kAspect, 0.01f, 100.0f));
    camera.setView(view);
    camera.draw(1);
    return camera;
}

} // namespace

TEST(SGCameraTest, SphereCentreMovesWithTheViewAndTheCornerDoesNot) {
    const glm::mat4 view = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -10.0f});
    SGCamera& camera = levelCamera(view);
    const glm::vec3 centre(0.0f, 50.005f, -10.0f);
    const float h = std::tan(kHalfAngle) * 100.0f;
    EXPECT_NEAR(camera.getSphereCentre().x, centre.x, 1e-4f);
    EXPECT_NEAR(camera.getSphereCentre().y, centre.y, 1e-4f);
    EXPECT_NEAR(camera.getSphereCentre().z, centre.z, 1e-4f);
    EXPECT_NEAR(camera.getSphereRadius(), glm::length(glm::vec3(kAspect * h, 100.0f, h) - centre), 1e-3f);
}

struct BoxCase {
    const char* name;
    glm::vec3 min, max;
    bool visible;
};

TEST(SGCameraTest, VisibilityOfBoxes) {
    SGCamera& camera = levelCamera();
    ASSERT_NEAR(camera.getSphereRadius(), 108.4f, 0.1f); // centre (0, 50, 0)
    const BoxCase cases[] = {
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
    for (const BoxCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(camera.isVisible(row.min.x, row.min.y, row.min.z, row.max.x, row.max.y, row.max.z), row.visible);
    }
}

TEST(SGCameraTest, ChangesTakeEffectAtTheNextDraw) {
    SGCamera& camera = levelCamera();
    EXPECT_FALSE(camera.isDirty());
    const glm::mat4 firstCameraMatrix = camera.getCameraMatrix();
    EXPECT_EQ(firstCameraMatrix, camera.getProjection() * camera.getView());

    // Turned round: the box in front is now behind, but the test still uses the last draw's matrices.
    const glm::mat4 turned = glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), {0.0f, 1.0f, 0.0f});
    camera.setView(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 3.0f}));
    camera.setView(turned);
    EXPECT_TRUE(camera.isDirty());
    EXPECT_EQ(camera.getCameraMatrix(), firstCameraMatrix);
    EXPECT_TRUE(camera.isVisible(-1, -1, -11, 1, 1, -9));

    camera.draw(0);
    EXPECT_FALSE(camera.isDirty());
    EXPECT_EQ(camera.getCameraMatrix(), camera.getProjection() * turned);
    EXPECT_FALSE(camera.isVisible(-1, -1, -11, 1, 1, -9));
    EXPECT_TRUE(camera.isVisible(-1, -1, 9, 1, 1, 11));

    camera.setProjection(glm::mat4(1.0f));
    EXPECT_TRUE(camera.isDirty());
    camera.draw(1);
    EXPECT_EQ(camera.getCameraMatrix(), turned);
}

TEST(SGCameraTest, NodeOperationsGoToTheChild) {
    std::vector<std::string> journal;
    SGCamera& camera = SGCamera::instance();
    auto* child = new ProbeNode("level", journal);
    camera.setChild(child);
    camera.setTransformation(glm::translate(glm::mat4(1.0f), {1.0f, 2.0f, 3.0f}));
    camera.init();
    camera.updateTransformation();
    camera.update(0.5f);
    camera.draw(0);
    camera.draw(1);
    camera.drawGeometry();
    camera.cleanup();
    EXPECT_EQ(journal, (std::vector<std::string>{"updateTransformation level", "init level", "updateTransformation level",
                                                 "update level 0.500000", "draw level 0", "draw level 1",
                                                 "drawGeometry level", "cleanup level"}));
    EXPECT_EQ(*child->getParentTransformation(), *camera.getWorldTransformation());
    camera.setChild(nullptr); // the probe writes into the journal when it is deleted
}

// A level whose content is only an npc leaves the camera without a child: an empty level.
TEST(SGCameraTest, NodeOperationsWithoutAChildDoNothing) {
    SGCamera& camera = SGCamera::instance();
    camera.setChild(nullptr);
    camera.init();
    camera.updateTransformation();
    camera.update(0.5f);
    camera.draw(0);
    camera.draw(1);
    camera.drawGeometry();
    camera.cleanup();
    EXPECT_FALSE(camera.isDirty()) << "the matrices are still kept up to date";
    EXPECT_EQ(camera.getChild(), nullptr);
}

TEST(SGCameraTest, NewChildReplacesAndDeletesThePrevious) {
    std::vector<std::string> journal;
    SGCamera& camera = SGCamera::instance();
    camera.setChild(new ProbeNode("first", journal));
    auto* second = new ProbeNode("second", journal);
    camera.setChild(second);
    EXPECT_EQ(journal, std::vector<std::string>{"delete first"});
    EXPECT_EQ(camera.getChild(), second);
    camera.setChild(second);
    EXPECT_EQ(journal, std::vector<std::string>{"delete first"}) << "setting the same child keeps it";
    camera.setChild(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"delete first", "delete second"}));
}

TEST(SGCameraTest, CreatedOnceAndNamedInTheLog) {
    testing::internal::CaptureStderr();
    SGCamera& camera = SGCamera::instance();
    EXPECT_EQ(&camera, &SGCamera::instance());
    camera.printType();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[INFO]      Camera created\n[DEBUG]     SG_Camera\n");
    EXPECT_TRUE(camera.isDirty());
    EXPECT_EQ(camera.getChild(), nullptr);
    EXPECT_TRUE(camera.getUniforms().empty());
}
