// The contact rule in the real physics layer: the creature's controller walks into eatable bodies on
// a small scene (the staged meadow and meal models, cooked by their collision models) and the hit
// report eats, refuses, or shows the win screen.
#include "MeadowGLTest.h"

#include "core/GameManager.h"
#include "core/MenuGameDirector.h"
#include "nx/NxActor.h"
#include "nx/NxScene.h"
#include "nx/NxShape.h"
#include "physics/ControllerFloorHit.h"
#include "physics/SGActor.h"
#include "physics/SGCollisionModel.h"
#include "scenegraph/SGFBO.h"
#include "sound/SoundManager.h"
#include "support/OwnProcess.h"
#include "support/SoundCapture.h"

#include <AL/al.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <string>

using vex::game::GameManager;
using vex::game::MenuGameDirector;
using vex::game::PhysicsManager;
using vex::scenegraph::ControllerFloorHit;
using vex::scenegraph::SGActor;
using vex::scenegraph::SGCollisionModel;

namespace {

const char* const kRefusal = "You can't eat that right now!";

class EatingGLTest : public vex::testing::MeadowGLTest {
protected:
    void SetUp() override {
        MeadowGLTest::SetUp();
        GameManager::instance(); // the game whose level state counts the meals
        testing::internal::CaptureStderr();
        // The head stands upright at (0, -2) facing +y, resting on the ground.
        body = place("grub_head", upright(-2, 0.105f), SGCollisionModel::kActorBody);
        SGActor::instance().addChild(body);
        SGActor::instance().init();
        testing::internal::GetCapturedStderr();
    }

    // A donut of the given width lying on the ground at y, cooked as an eatable body.
    SGCollisionModel* meal(float width, float y, float size = -1.0f) {
        glm::mat4 matrix = glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, y, 0.01f}), glm::vec3(width));
        SGCollisionModel* made = place("meal_donut", matrix, SGCollisionModel::kEatableBody);
        if (size > 0.0f) made->setSize(size);
        made->init();
        others.push_back(made);
        return made;
    }
    // A frame of level play: the forward key held, physics stepped, everything updated.
    void walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            SGActor::instance().move(0.5f / 60.0f);
            PhysicsManager::instance().step(1.0f / 60.0f);
            SGActor::instance().update(1.0f / 60.0f);
            for (SGCollisionModel* other : others) other->update(1.0f / 60.0f);
        }
    }
    bool refusalShown() const {
        const auto& texts = vex::scenegraph::SGFBO::instance().textLayout().texts;
        return std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.text == kRefusal; });
    }

    SGCollisionModel* body = nullptr;
    std::vector<SGCollisionModel*> others;
};

TEST_F(EatingGLTest, SmallerBodyIsEatenAndCounted) {
    SGCollisionModel* donut = meal(0.05f, -1.8f);
    ASSERT_NEAR(donut->getSize(), 0.049f, 1e-3f); // the donut is 0.98 units across
    NxScene* scene = PhysicsManager::instance().scene;
    NxU32 actorsBefore = scene->getNbActors();
    testing::internal::CaptureStderr();
    walk(90);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[DEBUG]     Check eatable: 0.10 > 0.05\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[INFO]      Eating\n"), std::string::npos);
    EXPECT_TRUE(donut->isDisabled());
    EXPECT_EQ(scene->getNbActors(), actorsBefore - 1) << "released from the scene";
    EXPECT_EQ(GameManager::instance().levelState().eatablesLeft, 29);
    EXPECT_NEAR(SGActor::instance().growthPoints, 0.33f, 1e-5f);
    EXPECT_FALSE(refusalShown());
}

TEST_F(EatingGLTest, EqualBodyIsRefusedWithTheMessage) {
    SGCollisionModel* donut = meal(0.1f, -1.8f, 0.1f);
    testing::internal::CaptureStderr();
    walk(90);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Check eatable: 0.10 > 0.10\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Eating\n"), std::string::npos);
    EXPECT_FALSE(donut->isDisabled());
    EXPECT_EQ(GameManager::instance().levelState().eatablesLeft, 30);
    EXPECT_EQ(SGActor::instance().growthPoints, 0.0f);
    EXPECT_TRUE(refusalShown());
}

TEST_F(EatingGLTest, CounterStopsAtZero) {
    GameManager::instance().levelState().eatablesLeft = 0;
    SGCollisionModel* donut = meal(0.05f, -1.8f);
    testing::internal::CaptureStderr();
    walk(90);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(donut->isDisabled());
    EXPECT_EQ(GameManager::instance().levelState().eatablesLeft, 0);
}

// What the player hears: only "eating" is loaded (so the growth that follows a meal stays silent), the
// game's output is captured, and a meal eaten by touch is heard while a refused one is not.
class ContactSoundGLTest : public EatingGLTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ContactSoundGLTest, EatingByTouchPlaysTheEatingSound) {
    const bool eatable = GetParam();
    vex::testing::expectPassInOwnProcess([&] {
        work.copyFromGame("sounds");
        vex::testing::SoundCapture capture(work, "heard.wav");
        vex::sound::SoundManager::instance().loadSound("eating", "eat.wav");
        SGCollisionModel* donut = meal(eatable ? 0.05f : 0.1f, -1.8f, eatable ? -1.0f : 0.1f);
        testing::internal::CaptureStderr();
        walk(90);
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(donut->isDisabled(), eatable);
        ALint state = 0;
        alGetSourcei(vex::sound::SoundManager::instance().getSources().at("eating"), AL_SOURCE_STATE, &state);
        if (eatable) {
            ASSERT_NE(state, AL_INITIAL) << "the eating sound was started";
            ASSERT_TRUE(capture.waitUntilPlayed("eating"));
        } else {
            EXPECT_EQ(state, AL_INITIAL) << "a refusal plays nothing";
            ASSERT_TRUE(capture.waitForSamples(44100 / 4)) << "the device mixes";
        }
        vex::sound::SoundManager::cleanup(); // closes the device, which completes the file
        const int peak = capture.peak();
        ASSERT_GE(peak, 0) << "no data chunk";
        if (eatable)
            EXPECT_GT(peak, 2000);
        else
            EXPECT_LT(peak, 50); // the mixer's dither only
    });
}

INSTANTIATE_TEST_SUITE_P(Capture, ContactSoundGLTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Eaten" : "Refused"; });

struct GoalCase {
    const char* name;
    int eatablesLeft;
    bool wins;
};

class GoalGLTest : public EatingGLTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(GoalGLTest, GoalShowsTheWinScreenOnlyAfterTheLastMeal) {
    GameManager& game = GameManager::instance();
    game.levelState().eatablesLeft = GetParam().eatablesLeft;
    game.levelState().menuRequested = false;
    SGCollisionModel* goal = meal(0.3f, -1.75f, 2.0f);
    testing::internal::CaptureStderr();
    walk(90);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Check eatable: 0.10 > 2.00\n"), std::string::npos) << log;
    EXPECT_FALSE(goal->isDisabled()) << "the goal is never eaten";
    EXPECT_EQ(game.levelState().eatablesLeft, GetParam().eatablesLeft);
    EXPECT_EQ(game.levelState().menuRequested, GetParam().wins);
    EXPECT_EQ(MenuGameDirector::instance().state == MenuGameDirector::kWin, GetParam().wins);
    EXPECT_FALSE(refusalShown());
}

INSTANTIATE_TEST_SUITE_P(Goal, GoalGLTest,
                         ::testing::Values(GoalCase{"OneMealLeft", 1, false}, GoalCase{"AllEaten", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the report answers for each group, on the shapes of real bodies.
TEST_F(EatingGLTest, LooseBodiesArePushedLevelGeometryIsNot) {
    SGCollisionModel* box = place("meal_mushroom", glm::translate(glm::scale(glm::mat4(1.0f), glm::vec3(0.2f)), {0, 5, 0}), SGCollisionModel::kPushable);
    box->init();
    SGCollisionModel* rock = place("meal_mushroom", glm::translate(glm::mat4(1.0f), {2, 2, 0}), SGCollisionModel::kGround);
    rock->init();
    ControllerFloorHit report;
    NxControllerShapeHit hit;
    EXPECT_EQ(report.onShapeHit(hit), NX_ACTION_NONE) << "no shape";
    hit.shape = box->getPhysicsActor()->getShapes()[0];
    ASSERT_EQ(hit.shape->getGroup(), 2);
    EXPECT_EQ(report.onShapeHit(hit), NX_ACTION_PUSH);
    hit.shape = rock->getPhysicsActor()->getShapes()[0];
    ASSERT_EQ(hit.shape->getGroup(), 1);
    EXPECT_EQ(report.onShapeHit(hit), NX_ACTION_NONE);
    EXPECT_EQ(report.onControllerHit(NxControllersHit{}), NX_ACTION_NONE);
    EXPECT_EQ(GameManager::instance().levelState().eatablesLeft, 30);
    EXPECT_FALSE(refusalShown());
}

TEST_F(EatingGLTest, EatingABodyOfAnotherKindEndsTheGame) {
    SGCollisionModel* loose = place("meal_mushroom", glm::scale(glm::mat4(1.0f), glm::vec3(0.2f)), SGCollisionModel::kPushable);
    loose->init();
    EXPECT_EXIT(loose->eat(), ::testing::ExitedWithCode(13),
                "\\[ERROR\\]     You did something wrong with eatable object!\n$"); // the last line
}

} // namespace
