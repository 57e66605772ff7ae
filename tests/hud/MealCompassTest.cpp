// What the pointer leads to: the nearest meal that can be eaten now (horizontally, a meal behind the
// creature counting further than one ahead), the goal once the count is reached, nothing when there is neither.
#include "hud/MealCompass.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using vex::hud::MealCompass;

namespace {

struct CompassCase {
    const char* name;
    std::vector<MealCompass::Meal> meals;
    std::optional<glm::vec3> goal;
    bool countReached;
    std::optional<MealCompass::Target> expected;
};

class MealCompassTest : public ::testing::TestWithParam<CompassCase> {};

TEST_P(MealCompassTest, LeadsToTheNearestEdibleMealOrTheGoal) {
    const CompassCase& c = GetParam();
    // Facing +x.
    EXPECT_EQ(MealCompass::choose({1, 1, 0}, {1, 0}, c.meals, c.goal, c.countReached), c.expected);
}

const glm::vec3 kGoal{9, 9, 0};

INSTANTIATE_TEST_SUITE_P(
    Choices, MealCompassTest,
    ::testing::Values(
        CompassCase{"NearestEdible", {{{4, 1, 0}, true}, {{2.5f, 1, 0}, true}, {{1.5f, 1, 0}, false}}, kGoal, false,
                    MealCompass::Target{{2.5f, 1, 0}, false}},
        // 1.5 ahead counts 1.5; 1 abeam counts 2; 0.7 behind counts 2.1.
        CompassCase{"AheadBeforeAbeamBeforeBehind", {{{1, 2, 0}, true}, {{0.3f, 1, 0}, true}, {{2.5f, 1, 0}, true}},
                    kGoal, false, MealCompass::Target{{2.5f, 1, 0}, false}},
        CompassCase{"NearAbeamBeforeFarAhead", {{{1, 1.8f, 0}, true}, {{3, 1, 0}, true}}, kGoal, false,
                    MealCompass::Target{{1, 1.8f, 0}, false}},
        // A meal straight overhead is nearer than one a little aside on the ground.
        CompassCase{"HeightDoesNotCount", {{{1.5f, 1, 0}, true}, {{1.3f, 1, 3}, true}}, kGoal, false,
                    MealCompass::Target{{1.3f, 1, 3}, false}},
        CompassCase{"NoneEdible", {{{4, 1, 0}, false}}, kGoal, false, std::nullopt},
        CompassCase{"NoMeals", {}, kGoal, false, std::nullopt},
        CompassCase{"GoalOnceTheCountIsReached", {{{1, 2, 0}, true}}, kGoal, true, MealCompass::Target{kGoal, true}},
        CompassCase{"NoGoalInTheLevel", {{{1, 2, 0}, true}}, std::nullopt, true,
                    MealCompass::Target{{1, 2, 0}, false}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
