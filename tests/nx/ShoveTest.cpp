// The creature shoves crates: its moves leave the crates' group out of the active groups, as the game's
// do, yet a crate in the way is pushed along, at most as fast as the creature walks and never into a
// wall, and where it cannot move the creature stops at it.
#include "NxTestWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace vex::testing {
namespace {

constexpr float kCrateHalf = 0.05f; // the level's crate: a box 0.1 across
constexpr float kSpeed = 0.5f;      // the creature's walking speed, m/s
const float kBodyRadius = kCreatureCapsules[0][0];
// From the body's centre to a face it touches: radius and skin.
const float kReach = kBodyRadius + 0.01f;

// The crate's hull is cooked where it stands, so its pose carries that place: its centre is the pose
// applied to the centre it was cooked at.
struct Crate {
    NxActor* actor;
    NxVec3 cookedCentre;
    NxMat34 pose() const {
        NxMat34 pose = actor->getGlobalPose();
        pose.t = pose * cookedCentre;
        return pose;
    }
};

struct Frame {
    NxVec3 body;
    NxMat34 crate;       // rotation, and the centre as translation
    float fastestPart;   // the longest way a controller of the creature went in the frame
};

struct ShoveTrack {
    std::vector<Frame> frames;
    NxVec3 bodyStart, crateStart;
    const NxVec3& body() const { return frames.back().body; }
    const NxVec3& crate() const { return frames.back().crate.t; }
    // Largest amount by which the crate went further in a frame than the fastest part of the creature.
    float crateOutran() const {
        float most = -1;
        NxVec3 previous = crateStart;
        for (const Frame& f : frames) {
            NxVec3 d = f.crate.t - previous;
            most = std::max(most, std::hypot(d.x, d.y) - f.fastestPart);
            previous = f.crate.t;
        }
        return most;
    }
};

// How far the body's capsule axis (upright through the point) stays from the crate's box (0 where it
// goes into it): the capsule is clear of the crate while this is at least its radius.
float outsideCrate(const NxMat34& crate, const NxVec3& point) {
    const float halfAxis = kCreatureCapsules[0][1] / 2;
    float nearest = 1e9f;
    for (int i = 0; i <= 20; ++i) {
        NxVec3 d = point + NxVec3(0, 0, halfAxis * (i / 10.0f - 1)) - crate.t;
        float outside[3];
        for (int axis = 0; axis < 3; ++axis) {
            // Into the crate's frame: the transposed rotation.
            float local = crate.M.m[0][axis] * d.x + crate.M.m[1][axis] * d.y + crate.M.m[2][axis] * d.z;
            outside[axis] = std::max(std::fabs(local) - kCrateHalf, 0.0f);
        }
        nearest = std::min(nearest, std::hypot(outside[0], outside[1], outside[2]));
    }
    return nearest;
}

struct ShoveCase {
    std::string name;
    std::function<void(NxWorld&)> walls; // besides the floor
    std::array<float, 2> crate;          // where the crate stands
    float degrees;                       // heading of the walk: 0 is +y, 90 is -x
    float seconds;
    std::function<void(const ShoveTrack&)> expect;
};

void PrintTo(const ShoveCase& c, std::ostream* out) { *out << c.name; }

class Shove : public NxWorld, public ::testing::WithParamInterface<ShoveCase> {
public:
    using NxWorld::addMesh;
    using NxWorld::addStaticBox;

protected:
    // The level's crate: a hull in the pushed bodies' group, settled on the floor.
    Crate addCrate(float x, float y) {
        return {addHull(boxCorners(x - kCrateHalf, y - kCrateHalf, 0, x + kCrateHalf, y + kCrateHalf, 2 * kCrateHalf), 2),
                {x, y, kCrateHalf}};
    }
    // The game's frames: the creature walks along the heading, then the scene is stepped.
    ShoveTrack walk(Creature& creature, const Crate& crate, float degrees, float seconds) {
        const float a = degrees * 3.14159265f / 180;
        const NxVec3 step(-std::sin(a) * kSpeed / 60, std::cos(a) * kSpeed / 60, 0);
        ShoveTrack track{{}, creature.bodyPosition(), crate.pose().t};
        std::vector<NxController*> parts = creature.segments;
        parts.push_back(creature.body);
        for (int i = 0; i < static_cast<int>(std::round(seconds * 60)); ++i) {
            std::vector<NxVec3> before;
            for (NxController* part : parts) before.push_back(part->getActor()->getGlobalPosition());
            scene->simulate(kMoveSeconds);
            creature.frame(step);
            float fastest = 0;
            for (size_t p = 0; p < parts.size(); ++p) {
                NxVec3 d = parts[p]->getActor()->getGlobalPosition() - before[p];
                fastest = std::max(fastest, std::hypot(d.x, d.y));
            }
            track.frames.push_back({creature.bodyPosition(), crate.pose(), fastest});
        }
        return track;
    }
};

void wallAcross(NxWorld& w, float y) { static_cast<Shove&>(w).addMesh(wallQuad(-5, y, 5, y, -1, 1)); }

const ShoveCase kCases[] = {
    {"FreeCrateIsPushedAlongAtTheCreaturesSpeed", nullptr, {0, 0.2f}, 0, 3,
     [](const ShoveTrack& t) {
         // The creature walks on as commanded, the crate just ahead of it.
         EXPECT_NEAR(t.body().y - t.bodyStart.y, 1.5f, 0.01f);
         EXPECT_NEAR(t.crate().y - t.body().y, kReach + kCrateHalf, 0.005f);
         EXPECT_NEAR(t.crate().x, 0, 0.005f);
         EXPECT_NEAR(t.crate().z, kCrateHalf, 0.005f);
         EXPECT_LE(t.crateOutran(), 2e-4f) << "faster than the creature";
     }},
    {"CrateAgainstAWallStopsTheCreature", [](NxWorld& w) { wallAcross(w, 0.6f); }, {0, 0.2f}, 0, 3,
     [](const ShoveTrack& t) {
         for (const Frame& f : t.frames) EXPECT_LE(f.crate.t.y + kCrateHalf, 0.6f + 1e-3f) << "into the wall";
         EXPECT_GT(t.crate().y + kCrateHalf, 0.6f - 0.01f) << "pushed up to the wall";
         EXPECT_NEAR(t.body().y, t.crate().y - kCrateHalf - kReach, 0.005f);
         // Stopped for good: no creeping on.
         EXPECT_NEAR(t.frames[120].body.y, t.body().y, 1e-3f);
     }},
    {"CrateInACorner",
     [](NxWorld& w) {
         wallAcross(w, 0.3f);
         static_cast<Shove&>(w).addMesh(wallQuad(0.3f, -5, 0.3f, 5, -1, 1));
     },
     {0.15f, 0.15f}, -45, 3,
     [](const ShoveTrack& t) {
         for (const Frame& f : t.frames) {
             EXPECT_LE(f.crate.t.y + kCrateHalf, 0.3f + 1e-3f) << "into the north wall";
             EXPECT_LE(f.crate.t.x + kCrateHalf, 0.3f + 1e-3f) << "into the east wall";
         }
         EXPECT_GT(std::max(t.crate().x, t.crate().y) + kCrateHalf, 0.29f) << "pushed up to a wall";
         NxVec3 still = t.frames[120].body - t.body();
         EXPECT_LT(std::hypot(still.x, still.y), 1e-3f) << "the creature ends still against the crate";
     }},
    {"PushedAtAnAngleTheCrateGoesAlongItsFaceNormalAndTheCreatureSlides", nullptr, {0.1f, 0.3f}, -30, 2,
     [](const ShoveTrack& t) {
         const float dx = t.crate().x - t.crateStart.x, dy = t.crate().y - t.crateStart.y;
         EXPECT_GT(dy, 0.03f) << "pushed";
         EXPECT_LT(std::fabs(dx), 0.2f * dy) << "mostly along its face's normal";
         EXPECT_GT(t.body().x, t.crate().x + kCrateHalf + kBodyRadius) << "slid past it";
         EXPECT_LE(t.crateOutran(), 2e-4f) << "faster than the creature";
     }},
    {"CrateShovedUpARampStaysOnIt",
     [](NxWorld& w) {
         // Rising along +y at 20 degrees from y = 0.3.
         MeshData slope;
         const float rise = 2 * std::tan(20 * 3.14159265f / 180);
         slope.quad({-5, 0.3f, 0}, {5, 0.3f, 0}, {5, 2.3f, rise}, {-5, 2.3f, rise});
         static_cast<Shove&>(w).addMesh(slope);
     },
     {0, 0.2f}, 0, 3,
     [](const ShoveTrack& t) {
         const float slope = std::tan(20 * 3.14159265f / 180);
         for (const Frame& f : t.frames) {
             // Its lowest edge, on the downhill side, stands on the ramp's surface or above it.
             const float ground = std::max(0.0f, (f.crate.t.y - kCrateHalf - 0.3f) * slope);
             EXPECT_GT(f.crate.t.z - kCrateHalf, ground - 0.005f) << "sank into the ramp";
         }
         EXPECT_GT(t.crate().y - t.crateStart.y, 0.8f) << "shoved up the ramp";
     }},
    {"WalkingPastACrateLeavesItAndTheWalkAlone", nullptr, {0.3f, 0.2f}, 0, 2,
     [](const ShoveTrack& t) {
         EXPECT_NEAR(t.body().x, 0, 1e-3f);
         EXPECT_NEAR(t.body().y - t.bodyStart.y, 1.0f, 1e-3f);
         EXPECT_NEAR(t.crate().x, t.crateStart.x, 1e-4f);
         EXPECT_NEAR(t.crate().y, t.crateStart.y, 1e-4f);
     }},
};

TEST_P(Shove, CrateMovesOrStopsTheCreatureAndNeverPassesThroughIt) {
    const ShoveCase& c = GetParam();
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.25f));
    if (c.walls) c.walls(*this);
    Crate crate = addCrate(c.crate[0], c.crate[1]);
    simulateSeconds(3);
    Creature creature = addCreature(0, 0, kTailBehind);
    ShoveTrack track = walk(creature, crate, c.degrees, c.seconds);
    for (size_t i = 0; i < track.frames.size(); ++i)
        ASSERT_GE(outsideCrate(track.frames[i].crate, track.frames[i].body), kBodyRadius) << "frame " << i;
    c.expect(track);
}

INSTANTIATE_TEST_SUITE_P(Crates, Shove, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

// A crate flung at the standing creature stops at its actor, which the simulation keeps it out of
// (it may sink into the skin width the sweeps keep); it does not shove the creature. Walking on, the
// creature then shoves it from there.
TEST_F(Shove, CrateFlungAtTheCreatureStopsAtItAndIsShovedFromThere) {
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.25f));
    Crate crate = addCrate(0, 0.6f);
    simulateSeconds(3);
    Creature creature = addCreature(0, 0, kTailBehind);
    const NxVec3 start = creature.bodyPosition();
    crate.actor->setLinearVelocity({0, -2, 0});
    for (int i = 0; i < 60; ++i) {
        scene->simulate(kMoveSeconds);
        creature.frame({0, 0, 0});
        ASSERT_GE(outsideCrate(crate.pose(), creature.bodyPosition()), kBodyRadius * 0.75f) << "frame " << i;
    }
    EXPECT_GE(outsideCrate(crate.pose(), creature.bodyPosition()), kBodyRadius * 0.85f);
    EXPECT_NEAR(creature.bodyPosition().y, start.y, 1e-3f) << "not shoved by the crate";
    ShoveTrack pushed = walk(creature, crate, 0, 1);
    // Less the skin width it has to push the crate out of first.
    EXPECT_NEAR(pushed.body().y - start.y, 0.5f - kBodyRadius * 0.1f - 0.01f, 0.005f);
    EXPECT_GT(pushed.crate().y, pushed.body().y + kCrateHalf + kBodyRadius * 0.85f);
}

// A crate whose group the controller's actor does not meet in the simulation is no obstacle at all.
TEST_F(Shove, CrateOutsideTheActorsCollisionPairsIsWalkedThrough) {
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.25f));
    Crate crate = addCrate(0, 0.2f);
    simulateSeconds(3);
    Creature creature = addCreature(0, 0, {});
    scene->setGroupCollisionFlag(creature.body->getActor()->getShapes()[0]->getGroup(), 2, false);
    ShoveTrack track = walk(creature, crate, 0, 2);
    EXPECT_NEAR(track.body().y - track.bodyStart.y, 1.0f, 1e-3f);
    EXPECT_NEAR(track.crate().y, track.crateStart.y, 1e-3f);
}

} // namespace
} // namespace vex::testing
