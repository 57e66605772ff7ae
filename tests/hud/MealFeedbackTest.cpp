// The moments after a meal: pops that live kPopSeconds, the line about an eaten group, the growth
// moment, and the cue's pulse, all aged by the frame's seconds.
#include "hud/MealCue.h"
#include "hud/MealFeedback.h"

#include <gtest/gtest.h>

using vex::hud::MealCue;
using vex::hud::MealFeedback;

TEST(MealFeedbackTest, PopsLiveTheirSecondsAndGroupsSayTheyWereEaten) {
    MealFeedback& feedback = MealFeedback::instance();
    feedback.bodyEaten({1, 2, 3});
    EXPECT_EQ(feedback.groupLineLeft(), 0.0f) << "a body says nothing";
    feedback.update(0.25f);
    feedback.groupEaten({4, 5, 6});
    ASSERT_EQ(feedback.pops().size(), 2u);
    EXPECT_EQ(feedback.pops()[0].kind, MealFeedback::PopKind::Body);
    EXPECT_EQ(feedback.pops()[0].place, glm::vec3(1, 2, 3));
    EXPECT_NEAR(feedback.pops()[0].share(), 0.25f / MealFeedback::kPopSeconds, 1e-6f);
    EXPECT_EQ(feedback.pops()[1].kind, MealFeedback::PopKind::Group);
    EXPECT_FLOAT_EQ(feedback.groupLineLeft(), MealFeedback::kGroupLineSeconds);

    feedback.update(MealFeedback::kPopSeconds - 0.25f);
    ASSERT_EQ(feedback.pops().size(), 1u) << "the body's pop is over";
    EXPECT_EQ(feedback.pops()[0].kind, MealFeedback::PopKind::Group);
    feedback.update(MealFeedback::kGroupLineSeconds);
    EXPECT_TRUE(feedback.pops().empty());
    EXPECT_EQ(feedback.groupLineLeft(), 0.0f);
}

TEST(MealFeedbackTest, GrowingIsAMomentThatRunsOut) {
    MealFeedback& feedback = MealFeedback::instance();
    EXPECT_EQ(feedback.growthLeft(), 0.0f);
    EXPECT_FLOAT_EQ(feedback.growthShare(), 1.0f);
    feedback.grew();
    EXPECT_FLOAT_EQ(feedback.growthShare(), 0.0f);
    feedback.update(MealFeedback::kGrowthSeconds / 2.0f);
    EXPECT_NEAR(feedback.growthShare(), 0.5f, 1e-6f);
    feedback.update(MealFeedback::kGrowthSeconds);
    EXPECT_EQ(feedback.growthLeft(), 0.0f);
}

TEST(MealCueTest, EdibleDrawsPulseOthersDrawNothing) {
    MealCue& cue = MealCue::instance();
    EXPECT_FLOAT_EQ(MealCue::strength(0.0f), MealCue::kLow);
    EXPECT_NEAR(MealCue::strength(MealCue::kPeriod / 2.0f), MealCue::kHigh, 1e-5f);
    EXPECT_NEAR(MealCue::strength(MealCue::kPeriod * 7.0f), MealCue::kLow, 1e-4f) << "it repeats";

    EXPECT_EQ(cue.drawn(), 0.0f);
    cue.advance(MealCue::kPeriod * 10.5f); // ten pulses and a half: at the high point
    {
        MealCue::Scope group(true);
        EXPECT_NEAR(cue.drawn(), MealCue::kHigh, 1e-4f);
        {
            MealCue::Scope tooBig(false);
            EXPECT_EQ(cue.drawn(), 0.0f) << "a meal inside that cannot be eaten yet shows no cue";
        }
        EXPECT_NEAR(cue.drawn(), MealCue::kHigh, 1e-4f) << "the group's cue is back after it";
    }
    EXPECT_EQ(cue.drawn(), 0.0f);
}
