// What the held move keys make of the creature in a frame, without a window: the turn keys turn it to
// its own left and right, the move keys step along its heading, at the rates the player knows.
#include "physics/SGActor.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

namespace {

using vex::scenegraph::Creature;
using vex::scenegraph::HeldMoves;
using vex::scenegraph::SGActor;

// Facing along +y with +z up, the creature's left is -x.
float sideways(const SGActor& actor) { return Creature::stepVector(actor.heading, 1.0f).x; }

TEST(SGActorDriveTest, TurnKeysTurnToTheCreaturesOwnSideAtSixtyDegreesASecond) {
    struct Row {
        const char* name;
        HeldMoves held;
        float heading;  // after half a second, in degrees
        float sideways; // of a step then: below 0 to the left, above 0 to the right
    };
    const std::vector<Row> rows = {
        {"left turns left", {.left = true}, 30.0f, -0.5f},
        {"right turns right", {.right = true}, -30.0f, 0.5f},
        {"both turn keys cancel", {.left = true, .right = true}, 0.0f, 0.0f},
        {"the move keys do not turn", {.forward = true}, 0.0f, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SGActor::destroy();
        SGActor& actor = SGActor::instance();
        for (int frame = 0; frame < 10; ++frame) actor.drive(row.held, 0.05f);
        EXPECT_NEAR(actor.heading, row.heading, 1e-3f);
        EXPECT_NEAR(sideways(actor), row.sideways, 1e-3f);
    }
}

// A step takes the heading it is made at, so the standing creature's turn limit counts from there.
TEST(SGActorDriveTest, MoveKeysStepAlongTheHeadingForwardOrBack) {
    SGActor& actor = SGActor::instance();
    actor.drive({.left = true}, 0.5f);
    EXPECT_FLOAT_EQ(actor.lastMoveHeading, 0.0f) << "a turn is no step";
    for (HeldMoves held : {HeldMoves{.forward = true}, HeldMoves{.backward = true}}) {
        actor.lastMoveHeading = 0.0f;
        actor.drive(held, 0.1f);
        EXPECT_FLOAT_EQ(actor.lastMoveHeading, actor.heading);
    }
}

} // namespace
