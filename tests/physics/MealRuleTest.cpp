// The one meal rule without a window or a physics scene: what eating a body, refusing one, the goal and
// an eatable group do to the counter, the creature's growth and the events the game shows and sounds.
#include "physics/CollisionBody.h"
#include "physics/MealRule.h"
#include "physics/SGActor.h"
#include "scenegraph/ModelGeometry.h"
#include "scenegraph/SGObject.h"

#include <gtest/gtest.h>

#include <vector>

using vex::scenegraph::CollisionBody;
using vex::scenegraph::MealEvent;
using vex::scenegraph::MealOutlet;
using vex::scenegraph::MealRule;
using vex::scenegraph::SGActor;
using Kind = vex::scenegraph::MealEvent::Kind;

namespace {

// A meal of the given size that no physics scene holds.
class Meal : public CollisionBody {
public:
    explicit Meal(float size) : CollisionBody(vex::kEatableBody, geometry) { setSize(size); }
    glm::vec3 centre() const override { return {1, 2, 3}; }
    vex::scenegraph::ModelGeometry geometry;
};

class MealRuleTest : public ::testing::Test, public MealOutlet {
protected:
    void SetUp() override {
        testing::internal::CaptureStderr();
        MealRule::instance().connect(mealsLeft, this);
        SGActor::instance().addChild(new vex::scenegraph::SGObject());
    }
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        SGActor::instance().cleanup();
    }
    void mealEvent(const MealEvent& event) override { events.push_back(event); }
    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (const MealEvent& e : events) out.push_back(e.kind);
        return out;
    }

    int mealsLeft = 30;
    std::vector<MealEvent> events;
};

TEST_F(MealRuleTest, ASmallerBodyIsEatenCountedAndGivesGrowth) {
    Meal donut(0.05f);
    MealRule::instance().touch(donut);
    EXPECT_TRUE(donut.isDisabled());
    EXPECT_EQ(mealsLeft, 29);
    EXPECT_NEAR(SGActor::instance().growthPoints, 0.33f, 1e-5f);
    ASSERT_EQ(kinds(), std::vector<Kind>{Kind::BodyEaten});
    EXPECT_FLOAT_EQ(events[0].size, 0.05f);
    EXPECT_EQ(events[0].place, glm::vec3(1, 2, 3)) << "where it was eaten, for the HUD's pop";
}

TEST_F(MealRuleTest, TheCounterStopsAtZero) {
    mealsLeft = 0;
    Meal donut(0.05f);
    MealRule::instance().touch(donut);
    EXPECT_EQ(mealsLeft, 0);
}

TEST_F(MealRuleTest, AnEqualBodyIsRefusedOncePerContactThatStarts) {
    Meal donut(0.1f);
    MealRule& rule = MealRule::instance();
    // Pressed against it for three frames, reported by two moves in each.
    for (int frame = 0; frame < 3; ++frame) {
        rule.touch(donut);
        rule.touch(donut);
        rule.endFrame();
    }
    EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Refused});
    // A frame without touching it ends the contact; the next touch starts another.
    rule.endFrame();
    rule.touch(donut);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Refused, Kind::Refused}));
    EXPECT_FALSE(donut.isDisabled());
    EXPECT_EQ(mealsLeft, 30);
    EXPECT_EQ(SGActor::instance().growthPoints, 0.0f);
}

TEST_F(MealRuleTest, TheGoalEndsTheLevelOnlyOnceNoMealIsLeft) {
    Meal goal(MealRule::kGoalSize);
    mealsLeft = 1;
    MealRule::instance().touch(goal);
    EXPECT_TRUE(events.empty()) << "one meal left: nothing happens";
    mealsLeft = 0;
    MealRule::instance().touch(goal);
    EXPECT_EQ(kinds(), std::vector<Kind>{Kind::GoalReached});
    EXPECT_FALSE(goal.isDisabled()) << "the goal is never eaten";
}

TEST_F(MealRuleTest, TheSeventhBodyMakesAGrowthStep) {
    std::vector<Meal*> meals;
    for (int i = 0; i < 7; ++i) MealRule::instance().touch(*meals.emplace_back(new Meal(0.05f)));
    EXPECT_EQ(mealsLeft, 23);
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events.back().kind, Kind::Grew);
    EXPECT_EQ(events.back().steps, 1);
    EXPECT_NEAR(events.back().size, 0.115f, 1e-6f);
    EXPECT_NEAR(SGActor::instance().size, 0.115f, 1e-6f);
    for (Meal* meal : meals) delete meal;
}

TEST_F(MealRuleTest, AGroupGrowsByItsValueAndCountsNothing) {
    MealRule::instance().eatGroup(7.0f, {4, 5, 6}); // 2.1 points: one growth step
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::GroupEaten, Kind::Grew}));
    EXPECT_FLOAT_EQ(events[0].size, 7.0f);
    EXPECT_EQ(events[0].place, glm::vec3(4, 5, 6));
    EXPECT_EQ(mealsLeft, 30);
}

} // namespace
