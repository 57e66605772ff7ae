// The creature of level1 (its head and four segments, cooked from the staged models) on the meadow in
// the real physics layer, steered frame by frame as the level director steers it.
#include "MeadowGLTest.h"

#include "nx/NxActor.h"
#include "physics/SGActor.h"

#include <cmath>
#include <string>

using vex::game::PhysicsManager;
using vex::scenegraph::SGActor;
using vex::scenegraph::SGCollisionModel;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct SteerCase {
    const char* name;
    float forwardSeconds;  // the forward key held first
    float turnDegrees;     // then a turn on the spot
    float backwardSeconds; // then the backward key held
};

void PrintTo(const SteerCase& c, std::ostream* out) { *out << c.name; }

class SGActorGLTest : public vex::testing::MeadowGLTest, public ::testing::WithParamInterface<SteerCase> {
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

} // namespace
