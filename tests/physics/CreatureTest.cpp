// The creature's rules without a scene graph, a window or physics: turns within 60 degrees of the last
// step, the growth steps, the camera that follows it, and how close a meal must be.
#include "physics/Creature.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using vex::scenegraph::Creature;

namespace {

void expectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct TurnCase {
    const char* name;
    float heading, lastMoveHeading, degrees;
    float expectedHeading;
    bool turned;
};

class CreatureTurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(CreatureTurnTest, LeadsAtMostSixtyDegreesFromTheLastStep) {
    const TurnCase& c = GetParam();
    Creature creature;
    creature.heading = c.heading;
    creature.lastMoveHeading = c.lastMoveHeading;
    EXPECT_EQ(creature.steer(c.degrees), c.turned);
    EXPECT_FLOAT_EQ(creature.heading, c.expectedHeading);
    EXPECT_EQ(creature.lastMoveHeading, c.lastMoveHeading);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, CreatureTurnTest,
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

TEST(CreatureTest, AStepFollowsTheHeadingAndBecomesTheLastStep) {
    expectNear(Creature::stepVector(0.0f, 0.5f), {0.0f, 0.5f, 0.0f});
    expectNear(Creature::stepVector(90.0f, 0.5f), {-0.5f, 0.0f, 0.0f});
    expectNear(Creature::stepVector(-90.0f, -0.25f), {-0.25f, 0.0f, 0.0f});
    Creature creature;
    creature.heading = 30.0f;
    expectNear(creature.step(0.1f), Creature::stepVector(30.0f, 0.1f));
    EXPECT_EQ(creature.lastMoveHeading, 30.0f);
    EXPECT_TRUE(creature.steer(50.0f)) << "80 from the start, 50 from the last step";
}

struct GrowthCase {
    const char* name;
    int meals;               // calls of addGrowth
    float amount;            // each with this amount
    std::vector<int> steps;  // what the calls that made steps returned, in order
    float points;            // growth points afterwards
};

class CreatureGrowthTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(CreatureGrowthTest, EveryTwoPointsMakeOneStep) {
    const GrowthCase& c = GetParam();
    Creature creature;
    std::vector<int> steps;
    for (int i = 0; i < c.meals; ++i)
        if (int made = creature.addGrowth(c.amount); made != 0) steps.push_back(made);
    EXPECT_EQ(steps, c.steps);
    EXPECT_NEAR(creature.growthPoints, c.points, 1e-5f);
    EXPECT_EQ(creature.size, 0.1f) << "the actor grows the size with its nodes";
}

INSTANTIATE_TEST_SUITE_P(Growth, CreatureGrowthTest,
                         ::testing::Values(GrowthCase{"SixMealsNothing", 6, 1.1f, {}, 1.98f},
                                           GrowthCase{"SeventhMealGrows", 7, 1.1f, {1}, 0.0f},
                                           GrowthCase{"FourteenMealsTwoSteps", 14, 1.1f, {1, 1}, 0.0f},
                                           GrowthCase{"ThirtyMealsFourSteps", 30, 1.1f, {1, 1, 1, 1}, 0.66f},
                                           GrowthCase{"SevenAtOnceOneStep", 1, 7.0f, {1}, 0.0f},
                                           GrowthCase{"FourteenAtOnceTwoSteps", 1, 14.0f, {2}, 0.0f},
                                           GrowthCase{"SmallGroupKeepsPoints", 1, 0.5f, {}, 0.15f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CreatureTest, GrowthStepsTakenAtOnceAddFifteenPercentEach) {
    EXPECT_FLOAT_EQ(Creature::growthFactor(1), 1.15f);
    EXPECT_FLOAT_EQ(Creature::growthFactor(2), 1.3f) << "not 1.15 squared";
}

struct ReachCase {
    const char* name;
    float creatureSize;
    glm::vec3 bodyFromMeal; // the meal of value 0.5 stands at (2, 3, 0)
    bool reached;
};

class CreatureReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(CreatureReachTest, BigEnoughAndCloseInThePlane) {
    const ReachCase& c = GetParam();
    Creature creature;
    creature.size = c.creatureSize;
    const glm::vec3 meal(2.0f, 3.0f, 0.0f);
    EXPECT_EQ(creature.reaches(0.5f, meal, meal + c.bodyFromMeal), c.reached);
}

INSTANTIATE_TEST_SUITE_P(
    Reach, CreatureReachTest,
    ::testing::Values(ReachCase{"EqualSizeAtTheEdge", 0.5f, {0.6f, 0.0f, 0.0f}, true},
                      ReachCase{"FarBelowStillReached", 0.5f, {0.0f, -0.6f, -7.0f}, true},
                      ReachCase{"DiagonalInside", 0.5f, {0.42f, 0.42f, 1.0f}, true},
                      ReachCase{"JustTooFar", 0.5f, {0.61f, 0.0f, 0.0f}, false},
                      ReachCase{"TooSmallRightOnTop", 0.49f, {0.0f, 0.0f, 0.0f}, false},
                      ReachCase{"BiggerReachesFurther", 1.0f, {0.89f, 0.0f, 0.0f}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CreatureTest, CameraSitsBehindAndAboveTheBody) {
    glm::vec3 p(1.0f, 2.0f, 3.0f);
    expectNear(Creature::cameraEye(p, 0.0f, 0.1f), p + glm::vec3(0.0f, -0.36f, 0.265f));
    expectNear(Creature::cameraCentre(p, 0.1f, 0.0f), p + glm::vec3(0.0f, 0.0f, 1.1f));
    // Heading 90 steps along -x, so the camera sits on the +x side.
    expectNear(Creature::cameraEye(p, 90.0f, 0.1f), p + glm::vec3(0.36f, 0.0f, 0.265f));
    expectNear(Creature::cameraEye(p, 0.0f, 1.0f), p + glm::vec3(0.0f, -0.45f, 0.4f));
    expectNear(Creature::cameraCentre(p, 0.2f, -0.5f), p + glm::vec3(0.0f, 0.0f, 0.7f));
}

TEST(CreatureTest, LookAheadTiltsTheCameraJustBelowTheHorizonAtEverySize) {
    EXPECT_NEAR(Creature::lookAhead(0.1f), -0.85f, 0.005f) << "85 pixels below the window centre at the start";
    float previous = 0.0f;
    for (float size : {0.1f, 0.17f, 0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(size);
        const float look = Creature::lookAhead(size);
        const glm::vec3 body(1.0f, -2.0f, 0.1f);
        const glm::vec3 eye = Creature::cameraEye(body, 30.0f, size);
        const glm::vec3 centre = Creature::cameraCentre(body, size, look);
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

// The meter counts the bodies still to eat by the growth rule itself: seven from a fresh step, one fewer
// per body, and what a group added counts too.
TEST(CreatureTest, MealsToGrowCountDownToTheNextStep) {
    Creature creature;
    EXPECT_EQ(creature.mealsToGrow(), 7);
    EXPECT_FLOAT_EQ(creature.growthShare(), 0.0f);
    for (int eaten = 1; eaten < 7; ++eaten) {
        ASSERT_EQ(creature.addGrowth(Creature::kBodyMeal), 0);
        EXPECT_EQ(creature.mealsToGrow(), 7 - eaten) << "after " << eaten << " bodies";
        EXPECT_NEAR(creature.growthShare(), eaten * 0.165f, 1e-4f);
    }
    EXPECT_EQ(creature.addGrowth(Creature::kBodyMeal), 1) << "the seventh body grows the creature";
    EXPECT_EQ(creature.mealsToGrow(), 7);

    Creature fed;
    fed.addGrowth(3.0f); // a group of value 3: 0.9 points, close to three bodies
    EXPECT_EQ(fed.mealsToGrow(), 4);
}

TEST(CreatureTest, BodiesNeedABiggerCreatureGroupsOneAsBig) {
    Creature creature; // size 0.1
    EXPECT_TRUE(creature.canEatBody(0.099f));
    EXPECT_FALSE(creature.canEatBody(0.1f)) << "equal is not bigger";
    EXPECT_TRUE(creature.canEatGroup(0.1f));
    EXPECT_FALSE(creature.canEatGroup(0.101f));
}
