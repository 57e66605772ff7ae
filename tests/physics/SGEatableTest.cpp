// The proximity rule of eatable groups: size against value, horizontal distance only, and an eaten
// group's subtree left alone. A plain node stands in for the creature's body.
#include "physics/SGActor.h"
#include "physics/SGEatable.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>

using vex::scenegraph::SGActor;
using vex::scenegraph::SGEatable;
using vex::scenegraph::SGObject;

namespace {

// Counts what reaches it, to see whether the eatable still forwards.
class CountingNode : public SGObject {
public:
    void update(float) override { ++updates; }
    void draw(int) override { ++draws; }
    void drawGeometry() override { ++draws; }
    int updates = 0, draws = 0;
};

struct ProximityCase {
    const char* name;
    float creatureSize;
    glm::vec3 creatureAt; // the meal stands at (0, 0, 0) inside a transform at (2, 3, 0)
    bool eaten;
};

class SGEatableTest : public ::testing::TestWithParam<ProximityCase> {};

TEST_P(SGEatableTest, EatenWhenBigEnoughAndCloseInThePlane) {
    const ProximityCase& c = GetParam();
    testing::internal::CaptureStderr();
    SGActor& actor = SGActor::instance();
    if (actor.getChildren().empty()) actor.addChild(new SGObject());
    actor.size = c.creatureSize;
    actor.growthPoints = 0.0f;
    actor.getChildren().front()->setTransformation(glm::translate(glm::mat4(1.0f), glm::vec3(2, 3, 0) + c.creatureAt));

    SGEatable meal;
    auto* inside = new CountingNode();
    meal.addChild(inside);
    meal.setValue(0.5f);
    meal.setTransformation(glm::translate(glm::mat4(1.0f), glm::vec3(2, 3, 0)));
    meal.init();

    meal.update(0.016f);
    meal.update(0.016f);
    meal.draw(1);
    meal.drawGeometry();
    std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(meal.isEaten(), c.eaten);
    EXPECT_EQ(log.find("[INFO]      Collision\n") != std::string::npos, c.eaten) << log;
    EXPECT_NEAR(actor.growthPoints, c.eaten ? 0.15f : 0.0f, 1e-6f);
    // Updated once before it was eaten, then never again; never drawn once eaten.
    EXPECT_EQ(inside->updates, c.eaten ? 1 : 2);
    EXPECT_EQ(inside->draws, c.eaten ? 0 : 2);
    testing::internal::CaptureStderr();
    meal.cleanup();
    testing::internal::GetCapturedStderr();
}

INSTANTIATE_TEST_SUITE_P(
    Proximity, SGEatableTest,
    ::testing::Values(ProximityCase{"EqualSizeAtTheEdge", 0.5f, {0.6f, 0.0f, 0.0f}, true},
                      ProximityCase{"FarBelowStillReached", 0.5f, {0.0f, -0.6f, -7.0f}, true},
                      ProximityCase{"DiagonalInside", 0.5f, {0.42f, 0.42f, 1.0f}, true},
                      ProximityCase{"JustTooFar", 0.5f, {0.61f, 0.0f, 0.0f}, false},
                      ProximityCase{"TooSmallRightOnTop", 0.49f, {0.0f, 0.0f, 0.0f}, false},
                      ProximityCase{"BiggerReachesFurther", 1.0f, {0.89f, 0.0f, 0.0f}, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
