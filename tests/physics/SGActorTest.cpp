// The creature's steering, growth and camera rules, without a window or physics: a plain node
// stands in for the body where only its matrices matter.
#include "physics/SGActor.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

using vex::scenegraph::SGActor;
using vex::scenegraph::SGObject;

namespace {

void expectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class SGActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStderr();
        if (actor.getChildren().empty()) actor.addChild(new SGObject());
        testing::internal::GetCapturedStderr();
        actor.heading = actor.lastMoveHeading = actor.lookY = actor.growthPoints = 0.0f;
        actor.size = 0.1f;
        bodyNode()->setParentTransformation(glm::mat4(1.0f));
    }
    SGObject* bodyNode() { return actor.getChildren().front(); }

    SGActor& actor = SGActor::instance();
};

struct TurnCase {
    const char* name;
    float heading, lastMoveHeading, degrees;
    float expectedHeading;
    bool turned;
};

class SGActorTurnTest : public SGActorTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(SGActorTurnTest, LeadsAtMostSixtyDegreesFromTheLastStep) {
    const TurnCase& c = GetParam();
    actor.heading = c.heading;
    actor.lastMoveHeading = c.lastMoveHeading;
    actor.turn(c.degrees);
    EXPECT_FLOAT_EQ(actor.heading, c.expectedHeading);
    EXPECT_EQ(actor.lastMoveHeading, c.lastMoveHeading);
    // The body's drawn model turns in its own frame only with an accepted turn.
    glm::mat4 expected = c.turned ? glm::rotate(glm::mat4(1.0f), c.degrees * 0.017453293f, glm::vec3(0, -1, 0))
                                  : glm::mat4(1.0f);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR((*bodyNode()->getWorldTransformation())[column][row], expected[column][row], 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, SGActorTurnTest,
    ::testing::Values(TurnCase{"FiftyFromRest", 0, 0, 50, 50, true},
                      TurnCase{"SeventyFromLastStepRefused", 50, 0, 20, 50, false},
                      TurnCase{"SeventyAfterAStepAllowed", 50, 50, 20, 70, true},
                      TurnCase{"SeventyToTheRightRefused", -50, 0, -20, -50, false},
                      TurnCase{"ExactlySixtyAllowed", 0, 0, -60, -60, true},
                      TurnCase{"WrapsBelowMinus180", -170, -170, -30, 160, true},
                      TurnCase{"WrapsAbove180", 170, 170, 20, -170, true},
                      TurnCase{"PlusOneEightyBecomesMinus", 179, 179, 1, -180, true},
                      TurnCase{"AcrossTheSeamStillMeasuredFromLastStep", 170, 170, 30, -160, true},
                      TurnCase{"AcrossTheSeamRefused", -160, 170, 40, -160, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SGActorTest, StepVectorFollowsTheHeading) {
    expectNear(SGActor::stepVector(0.0f, 0.5f), {0.0f, 0.5f, 0.0f});
    expectNear(SGActor::stepVector(90.0f, 0.5f), {-0.5f, 0.0f, 0.0f});
    expectNear(SGActor::stepVector(-90.0f, -0.25f), {-0.25f, 0.0f, 0.0f});
    actor.heading = 30.0f;
    actor.move(0.1f);
    EXPECT_EQ(actor.lastMoveHeading, 30.0f);
}

struct GrowthCase {
    const char* name;
    int meals;        // calls of grow
    float amount;     // each with this amount
    float size;       // size afterwards
    float points;     // growth points afterwards
    int growthLines;  // "Grow by 1" lines written
};

class SGActorGrowthTest : public SGActorTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(SGActorGrowthTest, EveryTwoPointsMakeOneStep) {
    const GrowthCase& c = GetParam();
    testing::internal::CaptureStderr();
    for (int i = 0; i < c.meals; ++i) actor.grow(c.amount);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NEAR(actor.size, c.size, 1e-5f);
    EXPECT_NEAR(actor.growthPoints, c.points, 1e-5f);
    int lines = 0;
    const std::string line = "[INFO]      Grow by 1\n";
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + line.size())) ++lines;
    EXPECT_EQ(lines, c.growthLines) << log;
    float scale = c.size / 0.1f; // the drawn model grows with the size
    EXPECT_NEAR((*bodyNode()->getWorldTransformation())[0][0], scale, 1e-5f);
    EXPECT_NEAR((*bodyNode()->getWorldTransformation())[2][2], scale, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Growth, SGActorGrowthTest,
                         ::testing::Values(GrowthCase{"SixMealsNothing", 6, 1.1f, 0.1f, 1.98f, 0},
                                           GrowthCase{"SeventhMealGrows", 7, 1.1f, 0.115f, 0.0f, 1},
                                           GrowthCase{"FourteenMealsTwoSteps", 14, 1.1f, 0.13225f, 0.0f, 2},
                                           GrowthCase{"SevenAtOnceOneStep", 1, 7.0f, 0.115f, 0.0f, 1},
                                           GrowthCase{"SmallGroupKeepsPoints", 1, 0.5f, 0.1f, 0.15f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SGActorTest, ThirtyMealsGiveFourSteps) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < 30; ++i) actor.grow(1.1f);
    testing::internal::GetCapturedStderr();
    EXPECT_NEAR(actor.size, 0.1f * 1.15f * 1.15f * 1.15f * 1.15f, 1e-5f);
}

TEST_F(SGActorTest, CameraSitsBehindAndAboveTheBody) {
    glm::vec3 p(1.0f, 2.0f, 3.0f);
    expectNear(SGActor::cameraEye(p, 0.0f, 0.1f), p + glm::vec3(0.0f, -0.36f, 0.265f));
    expectNear(SGActor::cameraCentre(p, 0.1f, 0.0f), p + glm::vec3(0.0f, 0.0f, 1.1f));
    // Heading 90 steps along -x, so the camera sits on the +x side.
    expectNear(SGActor::cameraEye(p, 90.0f, 0.1f), p + glm::vec3(0.36f, 0.0f, 0.265f));
    expectNear(SGActor::cameraEye(p, 0.0f, 1.0f), p + glm::vec3(0.0f, -0.45f, 0.4f));
    expectNear(SGActor::cameraCentre(p, 0.2f, -0.5f), p + glm::vec3(0.0f, 0.0f, 0.7f));
}

TEST_F(SGActorTest, LookAheadTiltsTheCameraJustBelowTheHorizonAtEverySize) {
    EXPECT_NEAR(SGActor::lookAhead(0.1f), -0.85f, 0.005f) << "85 pixels below the window centre at the start";
    float previous = 0.0f;
    for (float size : {0.1f, 0.17f, 0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(size);
        const float look = SGActor::lookAhead(size);
        const glm::vec3 body(1.0f, -2.0f, 0.1f);
        const glm::vec3 eye = SGActor::cameraEye(body, 30.0f, size);
        const glm::vec3 centre = SGActor::cameraCentre(body, size, look);
        const float degreesDown =
            glm::degrees(std::atan2(eye.z - centre.z, glm::length(glm::vec2(centre) - glm::vec2(eye))));
        EXPECT_NEAR(degreesDown, 2.5f, 0.05f);
        if (size > 0.1f) {
            EXPECT_LT(look, previous) << "a bigger creature holds the mouse lower";
        }
        previous = look;
    }
}

} // namespace
