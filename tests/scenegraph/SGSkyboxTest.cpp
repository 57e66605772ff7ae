// The sky singleton: created once, a plain group that places its nodes relative to the creature.
#include "scenegraph/SGSkybox.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using vex::scenegraph::SGObject;
using vex::scenegraph::SGSkybox;

TEST(SGSkyboxTest, OneInstanceCreatedOnce) {
    ::testing::internal::CaptureStderr();
    SGSkybox& first = SGSkybox::instance();
    SGSkybox& second = SGSkybox::instance();
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(log, "[INFO]      Group created\n[INFO]      Skybox created\n");
}

TEST(SGSkyboxTest, EmptySkyDrawsNothing) {
    SGSkybox& sky = SGSkybox::instance();
    ::testing::internal::CaptureStderr();
    sky.init();
    sky.draw({.pass = vex::scenegraph::RenderPass::Color});
    sky.drawGeometry({});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(SGSkyboxTest, ChildrenFollowTheCreaturePosition) {
    SGSkybox& sky = SGSkybox::instance();
    auto* cloud = new SGObject();
    glm::mat4 local = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 3)), 0.5f, glm::vec3(0, 0, 1));
    cloud->setTransformation(local);
    sky.addChild(cloud);
    sky.init();

    glm::mat4 atCreature = glm::translate(glm::mat4(1.0f), glm::vec3(2.0f, -1.0f, 0.25f));
    sky.setParentTransformation(atCreature);
    sky.updateTransformation();
    EXPECT_EQ(*cloud->getWorldTransformation(), atCreature * local);
    sky.cleanup(); // the sky lives on into the next test: without its child
}

TEST(SGSkyboxTest, PrintsItsType) {
    SGSkybox& sky = SGSkybox::instance();
    ::testing::internal::CaptureStderr();
    sky.printType();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[DEBUG]     SG_Skybox\n");
}
