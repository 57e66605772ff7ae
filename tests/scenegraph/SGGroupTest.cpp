// Matrix rules and traversal of plain nodes and groups.
#include "scenegraph/SGGroup.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using vex::scenegraph::SGGroup;
using vex::scenegraph::SGObject;

namespace {
glm::mat4 translation(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), {x, y, z}); }
} // namespace

TEST(SGObjectTest, WorldIsParentTimesLocal) {
    SGObject node;
    EXPECT_EQ(*node.getWorldTransformation(), glm::mat4(1.0f));
    glm::mat4 t = translation(1, 2, 3), p = translation(0, 0, 5), m = glm::scale(glm::mat4(1.0f), {2, 2, 2});
    node.setTransformation(t);
    EXPECT_EQ(*node.getWorldTransformation(), t);
    node.setParentTransformation(p);
    EXPECT_EQ(*node.getWorldTransformation(), p * t);
    node.postMultiply(m);
    EXPECT_EQ(*node.getWorldTransformation(), p * m * t);
    SGObject other;
    other.setTransformation(t);
    other.setParentTransformation(p);
    other.preMultiply(m);
    EXPECT_EQ(*other.getWorldTransformation(), m * p * t);
}

TEST(SGGroupTest, UpdatePropagatesToGrandchildren) {
    testing::internal::CaptureStderr();
    auto* root = new SGGroup();
    auto* inner = new SGGroup();
    auto* leaf = new SGObject();
    root->addChild(inner);
    inner->addChild(leaf);
    root->setTransformation(translation(10, 0, 0));
    inner->setTransformation(translation(0, 1, 0));
    leaf->setTransformation(translation(0, 0, 2));
    root->init();
    EXPECT_EQ(*inner->getParentTransformation(), translation(10, 0, 0));
    EXPECT_EQ(*leaf->getWorldTransformation(), translation(10, 1, 2));
    root->cleanup();
    delete root;
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "[INFO]      Group created\n[INFO]      Group created\n"
                   "[INFO]      Group Cleanup...\n[INFO]      Group Cleanup...\n"
                   "[INFO]      Group destroyed\n[INFO]      Group destroyed\n");
}
