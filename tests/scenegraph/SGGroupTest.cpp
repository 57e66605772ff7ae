// Matrix rules and traversal of plain nodes and groups.
#include "scenegraph/SGGroup.h"

#include "ProbeNode.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using vex::scenegraph::SGGroup;
using vex::scenegraph::SGObject;
using vex::testing::ProbeNode;

namespace {

glm::mat4 translation(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), {x, y, z}); }
glm::mat4 scaling(float s) { return glm::scale(glm::mat4(1.0f), {s, s, s}); }
glm::mat4 turn(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), {0.0f, 0.0f, 1.0f}); }

} // namespace

struct MatrixCase {
    const char* name;
    std::function<void(SGObject&)> apply;
    glm::mat4 world;
};

TEST(SGObjectTest, WorldIsAlwaysParentTimesLocal) {
    const glm::mat4 L = translation(1, 2, 3), P = translation(0, 0, 5), M = scaling(2), R = turn(90);
    const MatrixCase cases[] = {
        {"new node", [](SGObject&) {}, glm::mat4(1.0f)},
        {"local only", [&](SGObject& n) { n.setTransformation(L); }, L},
        {"local then parent", [&](SGObject& n) { n.setTransformation(L); n.setParentTransformation(P); }, P * L},
        {"parent then local", [&](SGObject& n) { n.setParentTransformation(P); n.setTransformation(L); }, P * L},
        {"post-multiply", [&](SGObject& n) { n.setTransformation(L); n.setParentTransformation(P); n.postMultiply(M); },
         P * M * L},
        {"pre-multiply", [&](SGObject& n) { n.setTransformation(L); n.setParentTransformation(P); n.preMultiply(M); },
         M * P * L},
        {"products do not commute", [&](SGObject& n) { n.setTransformation(L); n.preMultiply(R); n.preMultiply(P); },
         P * R * L},
        {"local replaced", [&](SGObject& n) { n.setTransformation(L); n.setTransformation(R); }, R},
    };
    for (const MatrixCase& row : cases) {
        SCOPED_TRACE(row.name);
        SGObject node;
        row.apply(node);
        EXPECT_EQ(*node.getWorldTransformation(), row.world);
        EXPECT_EQ(*node.getWorldTransformation(), *node.getParentTransformation() * node.localMatrix());
    }
}

TEST(SGGroupTest, UpdatePropagatesToGrandchildren) {
    testing::internal::CaptureStderr();
    auto* root = new SGGroup();
    auto* inner = new SGGroup();
    auto* leaf = new SGObject();
    root->addChild(inner);
    inner->addChild(leaf);
    root->setTransformation(translation(10, 0, 0));
    inner->setTransformation(turn(90));
    leaf->setTransformation(translation(0, 0, 2));
    root->init();
    EXPECT_EQ(*inner->getParentTransformation(), translation(10, 0, 0));
    EXPECT_EQ(*leaf->getParentTransformation(), translation(10, 0, 0) * turn(90));
    EXPECT_EQ(*leaf->getWorldTransformation(), translation(10, 0, 0) * turn(90) * translation(0, 0, 2));
    root->cleanup();
    delete root;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[INFO]      Group created\n[INFO]      Group created\n"
              "[INFO]      Group Cleanup...\n[INFO]      Group Cleanup...\n"
              "[INFO]      Group destroyed\n[INFO]      Group destroyed\n");
}

TEST(SGGroupTest, LaterChangesReachTheSubtreeAtTheNextUpdate) {
    SGGroup root;
    SGObject leaf;
    root.addChild(&leaf);
    leaf.setTransformation(translation(1, 0, 0));
    root.updateTransformation();
    root.setTransformation(translation(0, 5, 0));
    EXPECT_EQ(*leaf.getWorldTransformation(), translation(1, 0, 0)) << "not before the update";
    root.updateTransformation();
    EXPECT_EQ(*leaf.getWorldTransformation(), translation(1, 5, 0));
}

struct TraversalCase {
    const char* name;
    std::function<void(SGGroup&)> call;
    std::vector<std::string> journal;
    bool deletesChildren = false;
};

TEST(SGGroupTest, OperationsVisitChildrenFrontToBack) {
    const TraversalCase cases[] = {
        {"init, then the group's own update", [](SGGroup& g) { g.init(); },
         {"init a", "init b", "init c", "updateTransformation a", "updateTransformation b", "updateTransformation c"}},
        {"updateTransformation", [](SGGroup& g) { g.updateTransformation(); },
         {"updateTransformation a", "updateTransformation b", "updateTransformation c"}},
        {"update", [](SGGroup& g) { g.update(0.25f); },
         {"update a 0.250000", "update b 0.250000", "update c 0.250000"}},
        {"depth pass", [](SGGroup& g) { g.draw({.pass = vex::scenegraph::RenderPass::Depth}); }, {"draw a 0", "draw b 0", "draw c 0"}},
        {"colour pass", [](SGGroup& g) { g.draw({.pass = vex::scenegraph::RenderPass::Color}); }, {"draw a 1", "draw b 1", "draw c 1"}},
        {"drawGeometry", [](SGGroup& g) { g.drawGeometry({}); }, {"drawGeometry a", "drawGeometry b", "drawGeometry c"}},
        {"cleanup deletes each child after cleaning it", [](SGGroup& g) { g.cleanup(); },
         {"cleanup a", "delete a", "cleanup b", "delete b", "cleanup c", "delete c"}, true},
    };
    for (const TraversalCase& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> journal, afterCall;
        testing::internal::CaptureStderr();
        {
            SGGroup group;
            for (const char* name : {"a", "b", "c"}) group.addChild(new ProbeNode(name, journal));
            row.call(group);
            afterCall = journal;
            if (!row.deletesChildren) {
                for (SGObject* child : group.getChildren()) delete child;
            }
        }
        EXPECT_EQ(afterCall, row.journal);
        std::string expectedLog = "[INFO]      Group created\n";
        if (row.deletesChildren) {
            for (int i = 0; i < 3; ++i) expectedLog += "[INFO]      Group Cleanup...\n";
        }
        expectedLog += "[INFO]      Group destroyed\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expectedLog);
    }
}

TEST(SGGroupTest, EmptyGroupInitsAndCleansUpQuietly) {
    testing::internal::CaptureStderr();
    {
        SGGroup group;
        group.setTransformation(translation(1, 1, 1));
        group.init();
        group.cleanup();
        EXPECT_TRUE(group.getChildren().empty());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[INFO]      Group created\n[INFO]      Group destroyed\n");
}

TEST(SGGroupTest, PrintTypeNamesTheClass) {
    SGObject node;
    SGGroup group;
    SGObject* asBase = &group;
    testing::internal::CaptureStderr();
    node.printType();
    asBase->printType();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[DEBUG]     SG_OBJECT\n[DEBUG]     SG_Group\n");
}
