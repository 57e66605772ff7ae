// The contact rule in the real physics layer: the creature's controller walks into eatable bodies on
// a small scene (the staged meadow and meal models, cooked by their collision models) and the hit
// report eats, refuses, or shows the win screen.
#include "MeadowGLTest.h"
#include "scenegraph/OffscreenTarget.h"

#include "core/GameManager.h"
#include "core/MenuGameDirector.h"
#include "hud/MealFeedback.h"
#include "loader/MaterialLoader.h"
#include "nx/NxActor.h"
#include "nx/NxScene.h"
#include "nx/NxShape.h"
#include "physics/ControllerFloorHit.h"
#include "physics/MealRule.h"
#include "physics/SGActor.h"
#include "physics/SGCollisionModel.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGDirectionalLight.h"
#include "scenegraph/SGFBO.h"
#include "sound/SoundManager.h"
#include "support/OwnProcess.h"
#include "support/SoundCapture.h"

#include <AL/al.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <memory>
#include <vector>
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

// What the player sees of the rule: a meal the creature can eat now is drawn with the cue, one it cannot
// eat yet exactly as without it, and a growth step changes which is which.
TEST_F(EatingGLTest, MealsTheCreatureCanEatNowCarryTheCueOthersDoNot) {
    constexpr int kSize = 96;
    auto& camera = vex::scenegraph::SGCamera::instance();
    auto& renderer = vex::scenegraph::SGFBO::instance();
    SGCollisionModel* small = meal(0.05f, -1.8f);
    SGCollisionModel* large = meal(0.12f, -1.8f, 0.12f);
    std::vector<unsigned> programs;
    vex::loader::MaterialLoader::instance().collectPrograms(programs);
    vex::scenegraph::SGDirectionalLight sun;
    sun.setPosition(1, -2, 4);
    sun.setTarget({0, -1.8f, 0});
    sun.setColour(1, 1, 1, 1);
    for (unsigned program : programs) {
        camera.registerProgram(program);
        sun.addProgram(program);
    }
    sun.init();
    sun.updateTransformation();
    camera.setViewVolume(glm::radians(15.0f), 0.01f, 20.0f, 1.0f);
    camera.setProjection(glm::perspective(glm::radians(30.0f), 1.0f, 0.01f, 20.0f));
    camera.setView(glm::lookAt(glm::vec3(0, -2.1f, 0.25f), glm::vec3(0, -1.8f, 0.0f), glm::vec3(0, 0, 1)));
    camera.updateMatrices();
    renderer.initShadowMap();
    renderer.beginShadowPass(); // a clear map: everything is lit
    renderer.endShadowPass();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);

    // The meal drawn as the level draws it, or as its mesh alone, which knows nothing of the cue.
    auto picture = [&](SGCollisionModel* meal, bool asLevel) {
        vex::testing::OffscreenTarget target(kSize);
        if (asLevel) meal->draw({.pass = vex::scenegraph::RenderPass::Color});
        else meal->SGMesh::draw({.pass = vex::scenegraph::RenderPass::Color});
        return target.pixels();
    };
    auto differing = [&](SGCollisionModel* meal) {
        const std::vector<unsigned char> plain = picture(meal, false), drawn = picture(meal, true);
        int count = 0, lit = 0;
        for (size_t i = 0; i < plain.size(); i += 4) {
            if (plain[i] || plain[i + 1] || plain[i + 2]) ++lit;
            if (plain[i] != drawn[i] || plain[i + 1] != drawn[i + 1] || plain[i + 2] != drawn[i + 2]) ++count;
        }
        EXPECT_GT(lit, 200) << "the meal is in the picture";
        return count;
    };
    EXPECT_GT(differing(small), 100) << "the creature (0.1) can eat the 0.05 donut";
    EXPECT_EQ(differing(large), 0) << "the 0.12 donut is too big and looks as it always did";
    // Two growth steps at once: 0.1 x 1.3 = 0.13, and the large donut is a meal now too.
    SGActor::instance().scaleBy(1.3f);
    EXPECT_GT(differing(large), 100);
    glDisable(GL_DEPTH_TEST);
}

// The eating rules report their meals to the HUD: where a body was eaten, and the growth step.
TEST_F(EatingGLTest, AnEatenBodyPopsWhereItStoodAndGrowingIsAMoment) {
    SGCollisionModel* donut = meal(0.05f, -1.8f);
    const glm::vec3 where = donut->centre();
    EXPECT_NEAR(where.x, 0.0f, 0.01f);
    EXPECT_NEAR(where.y, -1.8f, 0.01f);
    testing::internal::CaptureStderr();
    walk(90);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(donut->isDisabled());
    const auto& feedback = vex::hud::MealFeedback::instance();
    ASSERT_EQ(feedback.pops().size(), 1u);
    EXPECT_EQ(feedback.pops()[0].kind, vex::hud::MealFeedback::PopKind::Body);
    EXPECT_NEAR(feedback.pops()[0].place.y, where.y, 0.02f);
    EXPECT_EQ(feedback.growthLeft(), 0.0f) << "one body does not grow the creature";
    for (int meal = 0; meal < 6; ++meal) SGActor::instance().grow(vex::scenegraph::Creature::kBodyMeal);
    EXPECT_GT(feedback.growthLeft(), 0.0f);
}
