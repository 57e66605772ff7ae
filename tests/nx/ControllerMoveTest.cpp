// The capsule controller on small static scenes, moved 60 times a second as the game moves it.
#include "NxTestWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace vex::testing {
namespace {

struct Track {
    std::vector<NxExtendedVec3> positions; // after each move
    std::vector<NxU32> flags;
    NxU32 allFlags() const {
        NxU32 all = 0;
        for (NxU32 f : flags) all |= f;
        return all;
    }
    // Largest distance of the positions from move `from` on to their mean.
    double spreadFrom(size_t from) const {
        double mx = 0, my = 0, mz = 0;
        size_t n = positions.size() - from;
        for (size_t i = from; i < positions.size(); ++i) { mx += positions[i].x; my += positions[i].y; mz += positions[i].z; }
        mx /= n; my /= n; mz /= n;
        double spread = 0;
        for (size_t i = from; i < positions.size(); ++i)
            spread = std::max(spread, std::hypot(positions[i].x - mx, positions[i].y - my, positions[i].z - mz));
        return spread;
    }
};

struct MoveCase {
    std::string name;
    std::function<void(NxWorld&)> build;
    NxVec3 start;
    NxVec3 velocity; // metres per second, every move
    float seconds;
    std::function<void(const Track&)> expect;
    NxU32 activeGroups = 0xFFFFFFFF;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class ControllerMove : public NxWorld, public ::testing::WithParamInterface<MoveCase> {
public:
    // Exposes the protected builders to the table's build functions.
    using NxWorld::addMesh;
    using NxWorld::addStaticBox;
};

void floorOnly(NxWorld& world) { static_cast<ControllerMove&>(world).addMesh(gridFloor(-5, -5, 5, 5, 0, 1)); }

void floorAndWall(NxWorld& world, MeshData wall, NxCollisionGroup group = 1) {
    auto& w = static_cast<ControllerMove&>(world);
    w.addMesh(gridFloor(-5, -5, 5, 5, 0, 1));
    w.addMesh(wall, group);
}

// A ramp rising along x from x0 at the given angle to a plateau of height 0.3.
void ramp(NxWorld& world, float degrees) {
    auto& w = static_cast<ControllerMove&>(world);
    const float x0 = 0.5f, rise = 0.3f, run = rise / std::tan(degrees * 3.14159265f / 180);
    w.addMesh(gridFloor(-5, -5, x0, 5, 0, 0.5f));
    MeshData slope;
    slope.quad({x0, -5, 0}, {x0 + run, -5, rise}, {x0 + run, 5, rise}, {x0, 5, 0});
    w.addMesh(slope);
    w.addMesh(gridFloor(x0 + run, -5, x0 + run + 5, 5, rise, 0.5f));
}

// A step of triangles at x = 0.5: its vertical face and its top.
void meshStep(NxWorld& world, float stepHeight) {
    auto& w = static_cast<ControllerMove&>(world);
    w.addMesh(gridFloor(-5, -5, 0.5f, 5, 0, 0.5f));
    w.addMesh(wallQuad(0.5f, -5, 0.5f, 5, 0, stepHeight));
    w.addMesh(gridFloor(0.5f, -5, 5, 5, stepHeight, 0.5f));
}

constexpr float kWalk = 1.0f;      // m/s
constexpr float kFall = -0.5f;     // m/s pull in every move, as the game's gravity move
constexpr double kExact = 1e-3;    // metres
const double kSkinAndRadius = 0.11;

const MoveCase kCases[] = {
    {"FallsOntoFloorAndRestsAtSkinWidth", floorOnly, {0, 0, 1}, {0, 0, -3}, 1.0f,
     [](const Track& t) {
         EXPECT_NEAR(t.positions.back().z, kRestHeight, kExact);
         EXPECT_TRUE(t.flags.back() & NXCC_COLLISION_DOWN);
         for (const auto& p : t.positions) EXPECT_GT(p.z, kRestHeight - kExact);
     }},
    {"WalksIntoWallHeadOnStopsAtSkinWithoutDrift",
     [](NxWorld& w) { floorAndWall(w, wallQuad(1, -5, 1, 5, -1, 2)); }, {0, 0, kRestHeight}, {kWalk, 0, kFall}, 2.0f,
     [](const Track& t) {
         EXPECT_NEAR(t.positions.back().x, 1 - kSkinAndRadius, kExact);
         EXPECT_NEAR(t.positions.back().y, 0, kExact);
         for (const auto& p : t.positions) EXPECT_NEAR(p.z, kRestHeight, kExact);
         EXPECT_TRUE(t.flags.back() & NXCC_COLLISION_SIDES);
     }},
    {"SlidesAlongWallAt45Degrees",
     [](NxWorld& w) { floorAndWall(w, wallQuad(1, -5, 1, 5, -1, 2)); }, {1 - 0.11f, 0, kRestHeight},
     {kWalk * 0.70710678f, kWalk * 0.70710678f, kFall}, 1.0f,
     [](const Track& t) {
         EXPECT_NEAR(t.positions.back().x, 1 - kSkinAndRadius, kExact);
         EXPECT_NEAR(t.positions.back().y, 0.70710678, 2 * kExact);
     }},
    {"PushedInto90DegreeCornerDoesNotJitter",
     [](NxWorld& w) {
         floorAndWall(w, wallQuad(1, -5, 1, 5, -1, 2));
         static_cast<ControllerMove&>(w).addMesh(wallQuad(-5, 1, 5, 1, -1, 2));
     },
     {0, 0, kRestHeight}, {kWalk, kWalk, kFall}, 5.0f,
     [](const Track& t) {
         EXPECT_LT(t.spreadFrom(60), 1e-3);
         EXPECT_NEAR(t.positions.back().x, 1 - kSkinAndRadius, kExact);
         EXPECT_NEAR(t.positions.back().y, 1 - kSkinAndRadius, kExact);
     }},
    {"PushedInto60DegreeCornerDoesNotJitter",
     [](NxWorld& w) {
         // Walls meet at (1, 1): one along -x, one along (-0.5, -0.866); the wedge between them is 60 degrees.
         floorAndWall(w, wallQuad(1, 1, -4, 1, -1, 2));
         static_cast<ControllerMove&>(w).addMesh(wallQuad(1, 1, 1 - 2.5f, 1 - 4.330127f, -1, 2));
     },
     {0, 0.5f, kRestHeight}, {kWalk * 0.8660254f, kWalk * 0.5f, kFall}, 5.0f,
     [](const Track& t) {
         EXPECT_LT(t.spreadFrom(60), 1e-3);
         // Touching both walls: on the bisector, 0.11 / sin 30° from the corner.
         EXPECT_NEAR(t.positions.back().x, 1 - 0.22 * 0.8660254, 2 * kExact);
         EXPECT_NEAR(t.positions.back().y, 1 - 0.22 * 0.5, 2 * kExact);
     }},
    {"SingleLongMoveIntoOneTriangleWallStopsShort",
     [](NxWorld& w) {
         MeshData wall;
         wall.triangle({1, -5, -1}, {1, 5, -1}, {1, 0, 5});
         floorAndWall(w, wall);
     },
     {0, 0, kRestHeight}, {20 * 60.0f, 0, 0}, kMoveSeconds,
     [](const Track& t) { EXPECT_NEAR(t.positions.back().x, 1 - kSkinAndRadius, kExact); }},
    {"SingleLongMoveIntoOneTriangleWallFromBehindStopsShort",
     [](NxWorld& w) {
         MeshData wall;
         wall.triangle({1, -5, -1}, {1, 5, -1}, {1, 0, 5});
         floorAndWall(w, wall);
     },
     {2, 0, kRestHeight}, {-20 * 60.0f, 0, 0}, kMoveSeconds,
     [](const Track& t) { EXPECT_NEAR(t.positions.back().x, 1 + kSkinAndRadius, kExact); }},
    {"StartedInsideTheFloorIsClearWithinTwoMoves",
     [](NxWorld& w) { static_cast<ControllerMove&>(w).addStaticBox({0, 0, -0.5f}, {5, 5, 0.5f}); },
     {0, 0, kRestHeight - 0.1f}, {0, 0, kFall}, 2 * kMoveSeconds,
     [](const Track& t) {
         for (const auto& p : t.positions) EXPECT_NEAR(p.z, kRestHeight, kExact);
     }},
    {"ClimbsStepBelowStepOffset",
     [](NxWorld& w) {
         floorOnly(w);
         static_cast<ControllerMove&>(w).addStaticBox({3, 0, 0.015f}, {2.5f, 5, 0.015f});
     },
     {0, 0, kRestHeight}, {kWalk, 0, kFall}, 2.0f,
     [](const Track& t) {
         EXPECT_NEAR(t.positions.back().x, 2.0, kExact);
         EXPECT_NEAR(t.positions.back().z, kRestHeight + 0.03, kExact);
     }},
    {"BlockedByStepAboveStepOffset",
     [](NxWorld& w) {
         floorOnly(w);
         static_cast<ControllerMove&>(w).addStaticBox({3, 0, 0.04f}, {2.5f, 5, 0.04f});
     },
     {0, 0, kRestHeight}, {kWalk, 0, kFall}, 2.0f,
     [](const Track& t) {
         EXPECT_LT(t.positions.back().x, 0.5);
         EXPECT_GT(t.positions.back().x, 0.3);
         EXPECT_NEAR(t.positions.back().z, kRestHeight, kExact);
     }},
    {"ClimbsMeshStepBelowStepOffset", [](NxWorld& w) { meshStep(w, 0.03f); }, {0, 0, kRestHeight}, {kWalk, 0, kFall},
     2.0f,
     [](const Track& t) {
         EXPECT_NEAR(t.positions.back().x, 2.0, kExact);
         EXPECT_NEAR(t.positions.back().z, kRestHeight + 0.03, kExact);
     }},
    {"BlockedByMeshStepAboveStepOffset", [](NxWorld& w) { meshStep(w, 0.08f); }, {0, 0, kRestHeight},
     {kWalk, 0, kFall}, 2.0f,
     [](const Track& t) {
         EXPECT_LT(t.positions.back().x, 0.5);
         EXPECT_NEAR(t.positions.back().z, kRestHeight, kExact);
     }},
    {"ClimbsRampBelowSlopeLimit", [](NxWorld& w) { ramp(w, 40); }, {0, 0, kRestHeight}, {kWalk, 0, kFall}, 3.0f,
     [](const Track& t) {
         EXPECT_NEAR(t.positions.back().z, kRestHeight + 0.3, kExact);
         EXPECT_GT(t.positions.back().x, 1.5);
     }},
    {"BlockedByRampAboveSlopeLimit", [](NxWorld& w) { ramp(w, 70); }, {0, 0, kRestHeight}, {kWalk, 0, kFall}, 3.0f,
     [](const Track& t) {
         EXPECT_LT(t.positions.back().x, 0.5);
         EXPECT_NEAR(t.positions.back().z, kRestHeight, 0.02);
         EXPECT_LT(t.spreadFrom(120), 1e-3);
     }},
    {"StandsOnGentleSlopeWithoutDrift",
     [](NxWorld& w) {
         // 20 degrees, rising along x.
         MeshData slope;
         float rise = 10 * std::tan(20 * 3.14159265f / 180);
         slope.quad({-5, -5, -rise / 2}, {5, -5, rise / 2}, {5, 5, rise / 2}, {-5, 5, -rise / 2});
         static_cast<ControllerMove&>(w).addMesh(slope);
     },
     {0, 0, 0.5f}, {0, 0, kFall}, 5.0f,
     [](const Track& t) {
         const auto& settled = t.positions[60];
         EXPECT_LT(std::hypot(t.positions.back().x - settled.x, t.positions.back().y - settled.y), 0.01);
         EXPECT_TRUE(t.flags.back() & NXCC_COLLISION_DOWN);
     }},
    {"WalksAcrossFinelyTessellatedFloorAtCommandedSpeed",
     [](NxWorld& w) { static_cast<ControllerMove&>(w).addMesh(gridFloor(-1, -1, 4, 1, 0, 0.1f)); },
     {0, 0, kRestHeight}, {kWalk, 0, kFall}, 2.0f,
     [](const Track& t) {
         EXPECT_NEAR(t.positions.back().x, 2.0, kExact);
         EXPECT_FALSE(t.allFlags() & NXCC_COLLISION_SIDES);
         for (const auto& p : t.positions) EXPECT_NEAR(p.z, kRestHeight, kExact);
     }},
    {"WalksAcrossSeamBetweenTwoObjects",
     [](NxWorld& w) {
         auto& world = static_cast<ControllerMove&>(w);
         world.addMesh(gridFloor(-1, -1, 1, 1, 0, 0.5f));
         world.addStaticBox({2.5f, 0, -0.5f}, {1.5f, 1, 0.5f});
     },
     {0, 0, kRestHeight}, {kWalk, 0, kFall}, 2.0f,
     [](const Track& t) {
         EXPECT_NEAR(t.positions.back().x, 2.0, kExact);
         EXPECT_FALSE(t.allFlags() & NXCC_COLLISION_SIDES);
         for (const auto& p : t.positions) EXPECT_NEAR(p.z, kRestHeight, kExact);
     }},
    {"PassesCorridorJustWiderThanCapsule",
     [](NxWorld& w) {
         floorOnly(w);
         static_cast<ControllerMove&>(w).addStaticBox({2, 0.12f + 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f});
         static_cast<ControllerMove&>(w).addStaticBox({2, -0.12f - 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f});
     },
     {0, 0, kRestHeight}, {kWalk, 0, kFall}, 2.0f,
     [](const Track& t) {
         EXPECT_NEAR(t.positions.back().x, 2.0, kExact);
         EXPECT_NEAR(t.positions.back().y, 0, kExact);
     }},
    {"BlockedByDoorwayNarrowerThanCapsule",
     [](NxWorld& w) {
         floorOnly(w);
         static_cast<ControllerMove&>(w).addStaticBox({2, 0.09f + 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f});
         static_cast<ControllerMove&>(w).addStaticBox({2, -0.09f - 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f});
     },
     {0, 0, kRestHeight}, {kWalk, 0, kFall}, 2.0f,
     [](const Track& t) {
         EXPECT_LT(t.positions.back().x, 0.5);
         EXPECT_NEAR(t.positions.back().y, 0, kExact);
     }},
    {"PassesWallInInactiveGroup", [](NxWorld& w) { floorAndWall(w, wallQuad(1, -5, 1, 5, -1, 2), 4); },
     {0, 0, kRestHeight}, {kWalk, 0, kFall}, 2.0f,
     [](const Track& t) { EXPECT_NEAR(t.positions.back().x, 2.0, kExact); }, (1u << 1) | (1u << 3)},
    {"BlockedByWallInActiveGroup", [](NxWorld& w) { floorAndWall(w, wallQuad(1, -5, 1, 5, -1, 2), 3); },
     {0, 0, kRestHeight}, {kWalk, 0, kFall}, 2.0f,
     [](const Track& t) { EXPECT_NEAR(t.positions.back().x, 1 - kSkinAndRadius, kExact); }, (1u << 1) | (1u << 3)},
};

TEST_P(ControllerMove, EndsWhereExpected) {
    const MoveCase& c = GetParam();
    c.build(*this);
    NxController* controller = addController(c.start);
    ASSERT_NE(controller, nullptr);
    Track track;
    int moves = std::max(1, static_cast<int>(std::round(c.seconds / kMoveSeconds)));
    for (int i = 0; i < moves; ++i) {
        NxU32 flags = 0;
        controller->move(c.velocity * kMoveSeconds, c.activeGroups, 1e-7f, flags, 1.0f);
        track.positions.push_back(controller->getPosition());
        track.flags.push_back(flags);
        scene->simulate(kMoveSeconds);
    }
    c.expect(track);
}

INSTANTIATE_TEST_SUITE_P(SmallScenes, ControllerMove, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// Moves that start touching an obstacle, or 1 mm inside it: only the part of the motion that goes
// into it is stopped; along it or away from it the controller goes as commanded.
struct ContactCase {
    std::string name;
    bool box;       // a static box, else a one-quad mesh wall; either way its face is at x = 1
    bool inside;    // the capsule starts 1 mm inside the face, else touching it with its skin
    NxVec3 velocity; // horizontal, metres per second
};

void PrintTo(const ContactCase& c, std::ostream* out) { *out << c.name; }

std::vector<ContactCase> contactCases() {
    const float d = 0.70710678f;
    const std::pair<const char*, NxVec3> motions[] = {
        {"Away", {-kWalk, 0, 0}}, {"Along", {0, kWalk, 0}}, {"Into", {kWalk, 0, 0}},
        {"IntoAndAlong", {kWalk * d, kWalk * d, 0}}, {"AwayAndAlong", {-kWalk * d, -kWalk * d, 0}}, {"Still", {0, 0, 0}}};
    std::vector<ContactCase> cases;
    for (bool box : {false, true})
        for (bool inside : {false, true})
            for (const auto& [name, velocity] : motions)
                cases.push_back({std::string(box ? "Box" : "MeshWall") + (inside ? "StartInside" : "StartTouching") + name,
                                 box, inside, velocity});
    return cases;
}

class ControllerStartsInContact : public NxWorld, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ControllerStartsInContact, OnlyTheMotionIntoTheObstacleIsStopped) {
    const ContactCase& c = GetParam();
    addMesh(gridFloor(-5, -5, 5, 5, 0, 1));
    if (c.box)
        addStaticBox({1.5f, 0, 0.5f}, {0.5f, 5, 0.5f});
    else
        addMesh(wallQuad(1, -5, 1, 5, -1, 2));
    const float touching = 1 - 0.11f;
    NxController* controller = addController({c.inside ? 1 - 0.1f + 0.001f : touching, 0, kRestHeight});
    const int moves = 60;
    for (int i = 0; i < moves; ++i) {
        NxU32 flags = 0;
        controller->move((c.velocity + NxVec3(0, 0, kFall)) * kMoveSeconds, 0xFFFFFFFF, 1e-7f, flags, 1.0f);
        const NxExtendedVec3& p = controller->getPosition();
        // Out of the obstacle within a few moves, and never pushed deeper into it.
        if (i >= 2) {
            EXPECT_LE(p.x, touching + 1e-4) << "move " << i;
        }
        EXPECT_LE(p.x, 1 - 0.1f + 0.001f + 1e-6) << "move " << i;
        EXPECT_NEAR(p.z, kRestHeight, kExact) << "move " << i;
        scene->simulate(kMoveSeconds);
    }
    const float seconds = moves * kMoveSeconds;
    const NxExtendedVec3& end = controller->getPosition();
    EXPECT_NEAR(end.x, touching + std::min(c.velocity.x, 0.0f) * seconds, kExact);
    EXPECT_NEAR(end.y, c.velocity.y * seconds, kExact);
}

INSTANTIATE_TEST_SUITE_P(TouchingOrInside, ControllerStartsInContact, ::testing::ValuesIn(contactCases()),
                         [](const auto& info) { return info.param.name; });

// The creature moving over a floor with its tail: its body goes where it is steered, through its own
// segments, and the segments end outside it and behind it.
struct CreatureCase {
    std::string name;
    std::vector<std::array<float, 2>> tail;
    float degrees; // direction of the walk; 0 is +y, 90 is -x, as the creature's heading
};

void PrintTo(const CreatureCase& c, std::ostream* out) { *out << c.name; }

// The segments around the body, each touching it.
std::vector<std::array<float, 2>> tailAround() {
    std::vector<std::array<float, 2>> ring;
    const float offsets[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (int i = 0; i < 4; ++i) {
        float distance = kCreatureCapsules[0][0] * 0.9f + kCreatureCapsules[1 + i][0] + 0.01f + 0.001f;
        ring.push_back({offsets[i][0] * distance, offsets[i][1] * distance});
    }
    return ring;
}

std::vector<CreatureCase> creatureCases() {
    std::vector<CreatureCase> cases;
    for (int degrees = 0; degrees < 360; degrees += 45)
        cases.push_back({"RingedByItsTailWalksAt" + std::to_string(degrees), tailAround(), float(degrees)});
    cases.push_back({"WalksAwayFromItsTail", kTailBehind, 0});
    cases.push_back({"BacksThroughItsTail", kTailBehind, 180});
    cases.push_back({"WalksSidewaysFromItsTail", kTailBehind, 90});
    return cases;
}

class CreatureWalk : public NxWorld, public ::testing::WithParamInterface<CreatureCase> {};

TEST_P(CreatureWalk, BodyGoesWhereSteeredAndTheTailTrailsOutsideIt) {
    const CreatureCase& c = GetParam();
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.25f));
    Creature creature = addCreature(0, 0, c.tail);
    const float a = c.degrees * 3.14159265f / 180;
    const NxVec3 direction(-std::sin(a), std::cos(a), 0);
    NxVec3 start = creature.bodyPosition();
    for (int i = 0; i < 120; ++i) creature.frame(direction * (0.5f / 60)); // 1 unit at the creature's speed
    NxVec3 moved = creature.bodyPosition() - start;
    EXPECT_NEAR(moved.x, direction.x, kExact);
    EXPECT_NEAR(moved.y, direction.y, kExact);
    EXPECT_NEAR(moved.z, 0, kExact);
    NxVec3 body = creature.bodyPosition();
    for (size_t i = 0; i < creature.segments.size(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i + 1));
        NxVec3 offset = creature.segments[i]->getActor()->getGlobalPosition() - body;
        float apart = std::hypot(offset.x, offset.y);
        EXPECT_GE(apart, (kCreatureCapsules[0][0] + kCreatureCapsules[1 + i % 4][0]) * 0.9f) << "outside the body";
        EXPECT_LT(offset.x * direction.x + offset.y * direction.y, 0) << "behind it";
    }
}

INSTANTIATE_TEST_SUITE_P(WithItsTail, CreatureWalk, ::testing::ValuesIn(creatureCases()),
                         [](const auto& info) { return info.param.name; });

// Another creature is no part of this one: its body and its segments block as any controller does.
TEST_F(NxWorld, AnotherCreatureStillBlocks) {
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.25f));
    Creature walker = addCreature(0, 0, kTailBehind);
    Creature other = addCreature(0, 0.6f, {{0.075f, 0}, {0.14f, 0}, {0.2f, 0}, {0.25f, 0}});
    Creature second = addCreature(0.14f, -0.3f, kTailBehind);
    const float reach = kCreatureCapsules[0][0] + 0.01f + kCreatureCapsules[0][0] * 0.9f;
    for (int i = 0; i < 120; ++i) {
        walker.frame({0, 0.5f / 60, 0});
        other.frame({0, 0, 0});
    }
    EXPECT_NEAR(walker.bodyPosition().y, 0.6f - reach, 3e-3) << "stopped by the other body";
    EXPECT_NEAR(walker.bodyPosition().x, 0, kExact);
    // Into the other's second segment, 0.14 beside its body.
    const float segmentReach = kCreatureCapsules[0][0] + 0.01f + kCreatureCapsules[2][0] * 0.9f;
    for (int i = 0; i < 120; ++i) {
        second.frame({0, 0.5f / 60, 0});
        other.frame({0, 0, 0});
    }
    EXPECT_LT(second.bodyPosition().y, 0.6f) << "stopped short of the other's tail";
    EXPECT_GT(second.bodyPosition().y, 0.6f - 2 * segmentReach);
}

class ControllerBasics : public NxWorld {};

TEST_F(ControllerBasics, MoveShorterThanMinimumDistanceLeavesPositionUnchanged) {
    addMesh(gridFloor(-5, -5, 5, 5, 0, 1));
    NxController* controller = addController({0.3f, 0.2f, 0.5f});
    NxU32 flags = 99;
    controller->move(NxVec3(0.001f, 0, -0.001f), 0xFFFFFFFF, 0.01f, flags, 1.0f);
    EXPECT_EQ(controller->getPosition().x, 0.3f);
    EXPECT_EQ(controller->getPosition().y, 0.2f);
    EXPECT_EQ(controller->getPosition().z, 0.5f);
    EXPECT_EQ(flags, 0u);
}

TEST_F(ControllerBasics, SharpnessSmoothsOnlyTheExposedUpCoordinate) {
    addMesh(gridFloor(-5, -5, 5, 5, 0, 1));
    NxController* controller = addController({0, 0, 1});
    NxU32 flags;
    controller->move(NxVec3(0.1f, 0, -0.4f), 0xFFFFFFFF, 1e-7f, flags, 0.5f);
    EXPECT_NEAR(controller->getPosition().z, 0.6, 1e-5);
    EXPECT_NEAR(controller->getFilteredPosition().z, 0.8, 1e-5);
    EXPECT_NEAR(controller->getFilteredPosition().x, 0.1, 1e-5);
    EXPECT_NEAR(controller->getActor()->getGlobalPosition().z, 0.8f, 1e-5);
}

TEST_F(ControllerBasics, ControllersBlockEachOtherAndReportIt) {
    struct Count : NxUserControllerHitReport {
        NxControllerAction onShapeHit(const NxControllerShapeHit&) override { return NX_ACTION_NONE; }
        NxControllerAction onControllerHit(const NxControllersHit& hit) override {
            ++hits;
            other = hit.other;
            return NX_ACTION_NONE;
        }
        int hits = 0;
        NxController* other = nullptr;
    } report;
    addMesh(gridFloor(-5, -5, 5, 5, 0, 1));
    NxController* walker = addController({0, 0, kRestHeight}, &report);
    NxController* standing = addController({1, 0, kRestHeight});
    NxU32 flags;
    for (int i = 0; i < 90; ++i) walker->move(NxVec3(kWalk * kMoveSeconds, 0, 0), 0xFFFFFFFF, 1e-7f, flags, 1.0f);
    EXPECT_LT(walker->getPosition().x, 1 - 0.2);
    EXPECT_GT(walker->getPosition().x, 1 - 0.25);
    EXPECT_EQ(report.other, standing);
    EXPECT_GT(report.hits, 0);
    EXPECT_LE(report.hits, 90);
}

// The creature's segments keep being pulled into its bigger body from behind and below (the game's
// sizes): the body must not be shoved along by them.
TEST_F(ControllerBasics, SegmentsPulledIntoABiggerBodyDoNotMoveIt) {
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.25f));
    auto capsule = [&](double y, double z, float radius, float height) {
        NxCapsuleControllerDesc desc;
        desc.position = NxExtendedVec3(0, y, z);
        desc.upDirection = NX_Z;
        desc.slopeLimit = 0.5235988f;
        desc.skinWidth = 0.01f;
        desc.stepOffset = 0.05f;
        desc.radius = radius;
        desc.height = height;
        NxController* made = manager->createController(scene, desc);
        EXPECT_NE(made, nullptr);
        return made;
    };
    NxController* body = capsule(0, 0.103, 0.0405f, 0.1046f);
    std::vector<NxController*> segments = {capsule(-0.075, 0.075, 0.032f, 0.0624f), capsule(-0.14, 0.07, 0.029f, 0.0566f)};
    NxU32 flags;
    for (int i = 0; i < 300; ++i) {
        body->move(NxVec3(0, 0, -0.02f), 10, 1e-7f, flags, 0.5f);
        for (NxController* segment : segments) segment->move(NxVec3(0, 0, -0.02f), 10, 1e-7f, flags, 0.5f);
        NxVec3 centre = body->getActor()->getGlobalPosition();
        for (NxController* segment : segments) {
            NxVec3 p = segment->getActor()->getGlobalPosition();
            double dx = p.x - centre.x, dy = p.y - centre.y, dz = p.z - centre.z;
            double distance = std::sqrt(dx * dx + dy * dy + dz * dz), vz = dz + 0.02;
            double length = std::sqrt(dx * dx + dy * dy + vz * vz), pull = distance - 0.015;
            segment->move(NxVec3(float(-pull * dx / length), float(-pull * dy / length), float(-pull * vz / length)), 10,
                          1e-5f, flags, 0.5f);
        }
    }
    EXPECT_NEAR(body->getPosition().x, 0.0, 2e-3);
    EXPECT_NEAR(body->getPosition().y, 0.0, 2e-3);
    EXPECT_NEAR(body->getPosition().z, 0.103, 2e-3);
}

TEST_F(ControllerBasics, PurgeReleasesEveryControllerAndItsActor) {
    addController({0, 0, 1});
    addController({2, 0, 1});
    EXPECT_EQ(manager->getNbControllers(), 2u);
    EXPECT_EQ(scene->getNbActors(), 2u);
    manager->purgeControllers();
    EXPECT_EQ(manager->getNbControllers(), 0u);
    EXPECT_EQ(scene->getNbActors(), 0u);
}

TEST_F(ControllerBasics, InvalidDescriptionMakesNoController) {
    NxCapsuleControllerDesc desc;
    desc.upDirection = NX_Z;
    desc.radius = 0; // invalid
    desc.height = 0.2f;
    EXPECT_FALSE(desc.isValid());
    EXPECT_EQ(manager->createController(scene, desc), nullptr);
}

} // namespace
} // namespace vex::testing
