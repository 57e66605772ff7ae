// Camera logic without a window: the view volume taken at the next draw, dirty handling, the child.
// (The view volume's own maths is ViewVolumeTest's.)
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
    camera.draw({.pass = vex::scenegraph::RenderPass::Color});
    return camera;
}

} // namespace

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

    camera.draw({.pass = vex::scenegraph::RenderPass::Depth});
    EXPECT_FALSE(camera.isDirty());
    EXPECT_EQ(camera.getCameraMatrix(), camera.getProjection() * turned);
    EXPECT_FALSE(camera.isVisible(-1, -1, -11, 1, 1, -9));
    EXPECT_TRUE(camera.isVisible(-1, -1, 9, 1, 1, 11));

    camera.setProjection(glm::mat4(1.0f));
    EXPECT_TRUE(camera.isDirty());
    camera.draw({.pass = vex::scenegraph::RenderPass::Color});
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
    camera.draw({.pass = vex::scenegraph::RenderPass::Depth});
    camera.draw({.pass = vex::scenegraph::RenderPass::Color});
    camera.drawGeometry({});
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
    camera.draw({.pass = vex::scenegraph::RenderPass::Depth});
    camera.draw({.pass = vex::scenegraph::RenderPass::Color});
    camera.drawGeometry({});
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
