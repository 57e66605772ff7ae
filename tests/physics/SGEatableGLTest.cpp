// An eatable group in the scene graph: it hands updates and draws on to its subtree until the creature
// reaches it, then plays "eating", makes the creature grow by its value and leaves its subtree alone.
// Plain nodes stand in for the creature's body and the meal; the sounds play on OpenAL's null device.
#include "base/LevelState.h"
#include "core/MealEffects.h"
#include "physics/MealRule.h"
#include "hud/MealCue.h"
#include "hud/MealFeedback.h"
#include "physics/SGActor.h"
#include "physics/SGEatable.h"
#include "sound/SoundManager.h"
#include "support/ScopedWorkDir.h"

#include <AL/al.h>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>

using vex::scenegraph::SGActor;
using vex::scenegraph::SGEatable;
using vex::scenegraph::SGObject;
using vex::sound::SoundManager;

namespace {

// Counts what reaches it, to see whether the eatable still hands it on.
class CountingNode : public SGObject {
public:
    void update(float) override { ++updates; }
    void draw(const vex::scenegraph::DrawContext&) override { ++draws; }
    void drawGeometry(const vex::scenegraph::DrawContext&) override { ++draws; }
    int updates = 0, draws = 0;
};

bool started(const char* sound) {
    ALint state = AL_INITIAL;
    alGetSourcei(SoundManager::instance().getSources().at(sound), AL_SOURCE_STATE, &state);
    return state != AL_INITIAL;
}

// Whether the creature's body stands beside the meal, or at the origin, where the meal would be
// without the transform written around it.
class SGEatableNodesTest : public ::testing::TestWithParam<bool> {};

TEST_P(SGEatableNodesTest, EatenOnceReachedThenLeftAlone) {
    const bool reached = GetParam();
    vex::testing::ScopedWorkDir work;
    work.copyFromGame("sounds");
    testing::internal::CaptureStderr();
    SoundManager::instance().loadSound("eating", "eat.wav");
    vex::LevelState level;
    vex::game::MealEffects effects{level};
    vex::scenegraph::MealRule::instance().connect(level.eatablesLeft, &effects);
    SGActor& actor = SGActor::instance();
    actor.size = 0.5f;
    actor.addChild(new SGObject());
    actor.getChildren().front()->setTransformation(
        glm::translate(glm::mat4(1.0f), reached ? glm::vec3(2.3f, 3.0f, 0.0f) : glm::vec3(0.0f)));

    SGEatable meal;
    auto* inside = new CountingNode();
    meal.addChild(inside);
    meal.setValue(0.5f);
    meal.setTransformation(glm::translate(glm::mat4(1.0f), glm::vec3(2, 3, 0)));
    meal.init();
    meal.update(0.016f);
    meal.update(0.016f);
    meal.draw({.pass = vex::scenegraph::RenderPass::Color});
    meal.drawGeometry({});
    std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(meal.isEaten(), reached);
    EXPECT_EQ(log.find("[INFO]      Collision\n") != std::string::npos, reached) << log;
    EXPECT_EQ(started("eating"), reached);
    EXPECT_NEAR(actor.growthPoints, reached ? 0.15f : 0.0f, 1e-6f);
    // Updated once before it was eaten, then never again; never drawn once eaten.
    EXPECT_EQ(inside->updates, reached ? 1 : 2);
    EXPECT_EQ(inside->draws, reached ? 0 : 2);
    testing::internal::CaptureStderr();
    meal.cleanup();
    testing::internal::GetCapturedStderr();
}

INSTANTIATE_TEST_SUITE_P(Creature, SGEatableNodesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Beside" : "AtTheOrigin"; });

// Remembers the cue its draw was given.
class CueNode : public SGObject {
public:
    void draw(const vex::scenegraph::DrawContext&) override { cue = vex::hud::MealCue::instance().drawn(); }
    float cue = -1.0f;
};

// A group carries the cue over its whole subtree once its value is reached, and says when it is eaten.
TEST(SGEatableCueTest, TheCueShowsOnceTheValueIsReachedAndEatingIsReported) {
    vex::testing::ScopedWorkDir work;
    work.copyFromGame("sounds");
    testing::internal::CaptureStderr();
    SoundManager::instance().loadSound("eating", "eat.wav");
    vex::LevelState level;
    vex::game::MealEffects effects{level}; // the pop and the group's line come through the game's effects
    vex::scenegraph::MealRule::instance().connect(level.eatablesLeft, &effects);
    SGActor& actor = SGActor::instance();
    actor.addChild(new SGObject()); // the body, at the origin
    SGEatable meal;
    auto* inside = new CueNode();
    meal.addChild(inside);
    meal.setValue(0.5f);
    meal.setTransformation(glm::translate(glm::mat4(1.0f), glm::vec3(2, 3, 0)));
    meal.init();

    actor.size = 0.45f;
    meal.draw({.pass = vex::scenegraph::RenderPass::Color});
    EXPECT_EQ(inside->cue, 0.0f) << "too small for it yet";
    actor.size = 0.5f;
    meal.draw({.pass = vex::scenegraph::RenderPass::Color});
    EXPECT_GE(inside->cue, vex::hud::MealCue::kLow);
    EXPECT_EQ(vex::hud::MealCue::instance().drawn(), 0.0f) << "nothing after the group keeps the cue";
    EXPECT_EQ(meal.place(), glm::vec3(2, 3, 0));

    const auto& feedback = vex::hud::MealFeedback::instance();
    meal.update(0.016f);
    EXPECT_TRUE(feedback.pops().empty()) << "still out of reach";
    actor.getChildren().front()->setTransformation(glm::translate(glm::mat4(1.0f), glm::vec3(2.2f, 3, 0)));
    meal.update(0.016f);
    ASSERT_TRUE(meal.isEaten());
    ASSERT_EQ(feedback.pops().size(), 1u);
    EXPECT_EQ(feedback.pops()[0].kind, vex::hud::MealFeedback::PopKind::Group);
    EXPECT_EQ(feedback.pops()[0].place, glm::vec3(2, 3, 0));
    EXPECT_GT(feedback.groupLineLeft(), 0.0f) << "a group that vanishes says so";
    EXPECT_FALSE(meal.edibleNow());
    meal.cleanup();
    testing::internal::GetCapturedStderr();
}

} // namespace
