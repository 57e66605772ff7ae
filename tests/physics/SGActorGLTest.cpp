// The creature of level1 (its head and four segments, cooked from the staged models) on the meadow in
// the real physics layer, steered frame by frame as the level director steers it; and what turns and
// growth do to the actor's nodes and which sound they play.
#include "MeadowGLTest.h"

#include "base/LevelState.h"
#include "core/MealEffects.h"
#include "nx/NxActor.h"
#include "physics/MealRule.h"
#include "physics/SGActor.h"
#include "scenegraph/SGCamera.h"
#include "sound/SoundManager.h"

#include <AL/al.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <string>

using vex::game::PhysicsManager;
using vex::scenegraph::SGActor;
using vex::scenegraph::SGCollisionModel;
using vex::scenegraph::SGObject;
using vex::sound::SoundManager;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct SteerCase {
    const char* name;
    float forwardSeconds;  // the forward key held first
    float turnDegrees;     // then a turn on the spot
    float backwardSeconds; // then the backward key held
};

void PrintTo(const SteerCase& c, std::ostream* out) { *out << c.name; }

// The level's creature standing on the meadow, facing +y from (0, -2).
class CreatureOnMeadow : public vex::testing::MeadowGLTest {
protected:
    void SetUp() override {
        MeadowGLTest::SetUp();
        testing::internal::CaptureStderr();
        // As level1 places them, facing +y from (0, -2).
        const struct { const char* model; float y, z; } parts[] = {{"grub_head", -2, 0.105f},
                                                                    {"grub_segment1", -2.075f, 0.075f},
                                                                    {"grub_segment2", -2.14f, 0.07f},
                                                                    {"grub_segment3", -2.2f, 0.064f},
                                                                    {"grub_segment4", -2.25f, 0.058f}};
        for (const auto& part : parts) actor.addChild(place(part.model, upright(part.y, part.z), SGCollisionModel::kActorBody));
        actor.init();
        testing::internal::GetCapturedStderr();
    }

    // Level frames with keys held: the physics step, the director's steering, the actor's update.
    void hold(float seconds, float speed, float turn = 0.0f) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            PhysicsManager::instance().step(kFrame);
            if (speed != 0.0f) actor.move(kFrame * speed);
            if (turn != 0.0f) actor.turn(kFrame * turn);
            actor.update(kFrame);
        }
    }
    glm::vec3 bodyPosition() const {
        auto* body = static_cast<SGCollisionModel*>(actor.getChildren().front());
        NxVec3 p = body->getPhysicsActor()->getGlobalPosition();
        return {p.x, p.y, p.z};
    }

    SGActor& actor = SGActor::instance();
};

class SGActorGLTest : public CreatureOnMeadow, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SGActorGLTest, GoesWhereTheKeysSteerIt) {
    const SteerCase& c = GetParam();
    hold(0.5f, 0.0f); // settles on the meadow
    const glm::vec3 start = bodyPosition();
    hold(c.forwardSeconds, 0.5f);
    glm::vec3 expected = start + SGActor::stepVector(actor.heading, 0.5f * c.forwardSeconds);
    hold(std::abs(c.turnDegrees) / 60.0f, 0.0f, c.turnDegrees > 0 ? 60.0f : -60.0f);
    EXPECT_NEAR(actor.heading, c.turnDegrees, 1.0f);
    hold(c.backwardSeconds, -0.5f);
    expected += SGActor::stepVector(actor.heading, -0.5f * c.backwardSeconds);
    const glm::vec3 end = bodyPosition();
    EXPECT_NEAR(end.x, expected.x, 0.01f);
    EXPECT_NEAR(end.y, expected.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Keys, SGActorGLTest,
                         ::testing::Values(SteerCase{"BackwardFromTheStart", 0, 0, 1.5f},
                                           SteerCase{"ForwardThenBackward", 1, 0, 1.5f},
                                           SteerCase{"TurnOnTheSpotThenBackward", 0, 50, 1.5f},
                                           SteerCase{"ForwardTurnThenBackward", 1, -50, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A crate cooked as level1 cooks its pushable bodies, in the creature's way: walking into it shoves
// it ahead at the creature's pace, the creature never gets into it, and the drawn crate goes with it.
TEST_F(CreatureOnMeadow, ShovesACrateAheadAndNeverPassesIt) {
    testing::internal::CaptureStderr();
    SGCollisionModel* crate = place("crate", glm::translate(glm::mat4(1.0f), {0.0f, -1.7f, 0.02f}), SGCollisionModel::kPushable);
    crate->init();
    testing::internal::GetCapturedStderr();
    auto crateCentre = [&] {
        crate->update(kFrame);
        return glm::vec3(*crate->getWorldTransformation() * glm::vec4(0, 0, 0.05f, 1));
    };
    hold(1, 0);
    const glm::vec3 crateStart = crateCentre(), start = bodyPosition();
    for (int i = 0; i < 120; ++i) {
        hold(kFrame, 0.5f);
        const glm::vec3 body = bodyPosition(), centre = crateCentre();
        ASSERT_GT(centre.y - body.y, 0.05f + 0.0405f) << "frame " << i << ": the crate's near face stays ahead of the head";
    }
    const glm::vec3 end = crateCentre();
    EXPECT_NEAR(bodyPosition().y - start.y, 1.0f, 0.03f) << "walked on at its speed";
    EXPECT_GT(end.y - crateStart.y, 0.7f) << "shoved along";
    EXPECT_NEAR(end.x, crateStart.x, 0.02f);
}

// The creature walks into a meal too big for it, a meal it eats and a rock, head-on and glancing,
// with forward held and then a turn: the heading changes only by the turn key, the step before each
// turn has the heading, the drawn head and the camera face the heading in every frame, and the body
// never moves further in a frame than a step (a slide along what it touched turns its way, not it).
struct ContactCase {
    const char* name;
    const char* model;
    int kind;
    float scale;
    float x; // across the way, from the creature's line
};

void PrintTo(const ContactCase& c, std::ostream* out) { *out << c.name; }

class HeadingInContact : public CreatureOnMeadow, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(HeadingInContact, OnlyTheTurnKeyTurnsTheCreature) {
    const ContactCase& c = GetParam();
    testing::internal::CaptureStderr();
    SGCollisionModel* thing =
        place(c.model, glm::scale(glm::translate(glm::mat4(1.0f), {c.x, -1.75f, 0.02f}), glm::vec3(c.scale)), c.kind);
    thing->init();
    hold(1, 0);
    auto* body = static_cast<SGCollisionModel*>(actor.getChildren().front());
    glm::vec3 last = bodyPosition();
    float expected = actor.heading;
    for (int i = 0; i < 180; ++i) {
        const bool turning = i >= 120 && i < 150;
        hold(kFrame, 0.5f, turning ? 60.0f : 0.0f);
        if (turning) expected += 60.0f * kFrame;
        SCOPED_TRACE("frame " + std::to_string(i));
        ASSERT_NEAR(actor.heading, expected, 1e-3f);
        ASSERT_NEAR(actor.lastMoveHeading, turning ? expected - 60.0f * kFrame : expected, 1e-3f);
        const glm::vec3 forward(*body->getWorldTransformation() * glm::vec4(0, 0, 1, 0));
        ASSERT_NEAR(glm::degrees(std::atan2(-forward.x, forward.y)), actor.heading, 0.05f) << "the drawn head";
        const glm::vec3 p = bodyPosition();
        ASSERT_LE(glm::length(glm::vec2(p - last)), 0.5f * kFrame * 1.01f) << "a jump of the body";
        last = p;
        const glm::vec3 drawn(*body->getWorldTransformation() * glm::vec4(0, 0, 0, 1));
        const glm::mat4 view = glm::lookAt(SGActor::cameraEye(drawn, actor.heading, actor.size),
                                           SGActor::cameraCentre(drawn, actor.size, actor.lookY), glm::vec3(0, 0, 1));
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                ASSERT_NEAR(vex::scenegraph::SGCamera::instance().getView()[column][row], view[column][row], 1e-5f);
    }
    testing::internal::GetCapturedStderr();
}

INSTANTIATE_TEST_SUITE_P(
    CandyAndRock, HeadingInContact,
    ::testing::Values(ContactCase{"CandyTooBigHeadOn", "meal_candy", SGCollisionModel::kEatableBody, 0.3f, 0.0f},
                      ContactCase{"CandyTooBigGlancing", "meal_candy", SGCollisionModel::kEatableBody, 0.3f, 0.08f},
                      ContactCase{"CandyEatenHeadOn", "meal_candy", SGCollisionModel::kEatableBody, 0.06f, 0.0f},
                      ContactCase{"CandyEatenGlancing", "meal_candy", SGCollisionModel::kEatableBody, 0.06f, 0.05f},
                      ContactCase{"RockHeadOn", "rock", SGCollisionModel::kDynamic, 0.6f, 0.0f},
                      ContactCase{"RockGlancing", "rock", SGCollisionModel::kDynamic, 0.6f, -0.1f}),
    [](const auto& info) { return std::string(info.param.name); });

// Plain nodes stand in for the body and a segment, where only their matrices matter; the level's
// growth sound plays on OpenAL's null device.
class SGActorNodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        work.copyFromGame("sounds");
        testing::internal::CaptureStderr();
        SoundManager::instance().loadSound("growing", "grow.wav");
        vex::scenegraph::MealRule::instance().connect(level.eatablesLeft, &effects);
        actor.addChild(body = new SGObject());
        actor.addChild(segment = new SGObject());
        testing::internal::GetCapturedStderr();
    }
    static bool growingStarted() {
        ALint state = AL_INITIAL;
        alGetSourcei(SoundManager::instance().getSources().at("growing"), AL_SOURCE_STATE, &state);
        return state != AL_INITIAL;
    }
    static void expectMatrix(const glm::mat4& actual, const glm::mat4& expected) {
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) EXPECT_NEAR(actual[column][row], expected[column][row], 1e-6f);
    }

    vex::testing::ScopedWorkDir work;
    vex::LevelState level;
    vex::game::MealEffects effects{level};
    SGActor& actor = SGActor::instance();
    SGObject* body = nullptr;
    SGObject* segment = nullptr;
};

TEST_F(SGActorNodesTest, AnAcceptedTurnTurnsTheBodysDrawnModelARefusedOneNothing) {
    const glm::mat4 fifty = glm::rotate(glm::mat4(1.0f), 50.0f * 0.017453293f, glm::vec3(0, -1, 0));
    actor.turn(50.0f);
    EXPECT_FLOAT_EQ(actor.heading, 50.0f);
    expectMatrix(*body->getWorldTransformation(), fifty);
    actor.turn(20.0f); // 70 degrees from the last step
    EXPECT_FLOAT_EQ(actor.heading, 50.0f);
    expectMatrix(*body->getWorldTransformation(), fifty);
    expectMatrix(*segment->getWorldTransformation(), glm::mat4(1.0f));
    actor.move(0.1f);
    EXPECT_EQ(actor.lastMoveHeading, 50.0f);
}

TEST_F(SGActorNodesTest, TheSeventhMealGrowsEveryChildWithTheSizeAndPlaysTheGrowingSound) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < 6; ++i) actor.grow(1.1f);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("Grow by"), std::string::npos) << log;
    EXPECT_FALSE(growingStarted());
    EXPECT_EQ(actor.size, 0.1f);
    expectMatrix(*body->getWorldTransformation(), glm::mat4(1.0f));

    testing::internal::CaptureStderr();
    actor.grow(1.1f);
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "[INFO]      Grow by 1\n");
    EXPECT_TRUE(growingStarted());
    EXPECT_NEAR(actor.size, 0.115f, 1e-6f);
    EXPECT_EQ(actor.growthPoints, 0.0f);
    const glm::mat4 grown = glm::scale(glm::mat4(1.0f), glm::vec3(1.15f));
    expectMatrix(*body->getWorldTransformation(), grown);
    expectMatrix(*segment->getWorldTransformation(), grown);
}

} // namespace
