// Rigid bodies on Bullet: resting without bouncing, mass from density, averaged materials, damping
// and how simulate divides long frames.
#include "NxTestWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace vex::testing {
namespace {

class RigidBody : public NxWorld {
protected:
    // Highest upward speed and lowest and highest z of the actor over the given time.
    struct Motion {
        float maxUpSpeed = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    };
    Motion watch(NxActor* actor, float seconds) {
        Motion motion;
        for (int i = 0; i < static_cast<int>(std::round(seconds / kMoveSeconds)); ++i) {
            scene->simulate(kMoveSeconds);
            motion.maxUpSpeed = std::max(motion.maxUpSpeed, actor->getLinearVelocity().z);
            motion.minZ = std::min(motion.minZ, actor->getGlobalPosition().z);
            motion.maxZ = std::max(motion.maxZ, actor->getGlobalPosition().z);
        }
        return motion;
    }
};

TEST_F(RigidBody, BoxRestsOnTessellatedFloorAtItsHeightWithoutBouncing) {
    scene->getMaterialFromIndex(0)->setRestitution(0.5f);
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.2f));
    NxActor* box = addDynamicBox({0.1f, 0.1f, 0.25f + 0.01f}, {0.25f, 0.25f, 0.25f});
    simulateSeconds(2);
    Motion resting = watch(box, 2);
    EXPECT_NEAR(resting.minZ, 0.25, 3e-3);
    EXPECT_LT(resting.maxZ - resting.minZ, 1e-3);
    EXPECT_LT(resting.maxUpSpeed, 0.01);
}

TEST_F(RigidBody, BoxSlidesAcrossSeamsWithoutBouncing) {
    scene->getMaterialFromIndex(0)->setDynamicFriction(0.1f);
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.2f));
    NxActor* box = addDynamicBox({-3, 0.1f, 0.25f}, {0.25f, 0.25f, 0.25f});
    simulateSeconds(1);
    box->setLinearVelocity(NxVec3(3, 0, 0));
    Motion sliding = watch(box, 1);
    EXPECT_LT(sliding.maxZ, 0.25f + 3e-3f);
    EXPECT_LT(sliding.maxUpSpeed, 0.05f);
    EXPECT_GT(box->getGlobalPosition().x, -2.0f); // it did slide
}

TEST_F(RigidBody, HullCookedInWorldSpaceRestsWhereItLooksAndKeepsPointsMapped) {
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.2f));
    // The game cooks world-space points and gives the actor an identity pose.
    NxActor* hull = addHull(boxCorners(2.6f, -0.4f, 0.02f, 3.4f, 0.4f, 0.82f));
    simulateSeconds(3);
    Motion resting = watch(hull, 1);
    EXPECT_LT(resting.maxZ - resting.minZ, 1e-3);
    NxMat34 pose = hull->getGlobalPose();
    NxVec3 centre = pose * NxVec3(3, 0, 0.42f); // the cooked centre, mapped by the pose
    EXPECT_NEAR(centre.x, 3, 3e-3);
    EXPECT_NEAR(centre.y, 0, 3e-3);
    EXPECT_NEAR(centre.z, 0.4, 3e-3);
    EXPECT_NEAR((pose * NxVec3(2.6f, -0.4f, 0.02f)).z, 0, 3e-3); // a bottom corner touches the floor
}

struct ThinDrop {
    const char* name;
    float height;              // of the bottom above the floor (m)
    std::vector<float> frames; // the first frame times (s); then frames of 1/60 s
};

void PrintTo(const ThinDrop& c, std::ostream* out) { *out << c.name; }

class ThinBodyDrop : public RigidBody, public ::testing::WithParamInterface<ThinDrop> {};

// A leaf-like hull 1 cm thick, cooked in world space: however the frames fall, it lands on the floor
// and never sinks through it.
TEST_P(ThinBodyDrop, LandsOnTheFloorInsteadOfSinkingThrough) {
    const ThinDrop& c = GetParam();
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.2f));
    const float bottom = c.height, top = c.height + 0.0096f;
    NxActor* leaf = addHull(boxCorners(0.9f, -1.39f, bottom, 0.98f, -1.345f, top));
    auto centreZ = [&] { return (leaf->getGlobalPose() * NxVec3(0.94f, -1.3675f, (bottom + top) / 2)).z; };
    float lowest = 1e9f;
    for (float seconds : c.frames) {
        scene->simulate(seconds);
        lowest = std::min(lowest, centreZ());
    }
    for (int i = 0; i < 180; ++i) {
        scene->simulate(kMoveSeconds);
        lowest = std::min(lowest, centreZ());
    }
    EXPECT_GT(lowest, 0.0f) << "its centre went below the floor";
    EXPECT_NEAR(centreZ(), 0.0048f, 4e-3f) << "lies flat on the floor";
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ThinBodyDrop,
    ::testing::Values(ThinDrop{"SteadyFromACentimetre", 0.0115f, {}},
                      ThinDrop{"SteadyFromAMetre", 1.0f, {}},
                      ThinDrop{"LongFramesFromTwoMetres", 2.0f, {2.0f, 2.0f, 2.0f}}),
    [](const ::testing::TestParamInfo<ThinDrop>& info) { return std::string(info.param.name); });

struct SunkPlacement {
    const char* name;
    float thickness; // of the body (m)
    float inside;    // how much of its thickness starts below the floor
    bool hull;       // a hull cooked in world space, else a box placed by its pose
};

void PrintTo(const SunkPlacement& c, std::ostream* out) { *out << c.name; }

class SunkBody : public RigidBody, public ::testing::WithParamInterface<SunkPlacement> {};

// A body placed partly inside the ground, however deep, as a meal modelled a little too low is: it
// comes to rest on the floor; its contacts never push it on through, to fall for ever. The floor is
// made after the body, as a level may make them.
TEST_P(SunkBody, ComesToRestOnTheFloor) {
    const SunkPlacement& c = GetParam();
    const float bottom = -c.thickness * c.inside, half = c.thickness / 2;
    NxActor* body = c.hull ? addHull(boxCorners(0.31f, 0.37f, bottom, 0.41f, 0.45f, bottom + c.thickness), 3)
                           : addDynamicBox({0.36f, 0.41f, bottom + half}, {0.05f, 0.04f, half}, 3);
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.25f));
    const NxVec3 placed = c.hull ? NxVec3(0.36f, 0.41f, bottom + half) : NxVec3(0, 0, 0);
    auto centre = [&] { return c.hull ? body->getGlobalPose() * placed : body->getGlobalPosition(); };
    float lowest = 1e9f;
    for (int i = 0; i < 120; ++i) {
        scene->simulate(kMoveSeconds);
        lowest = std::min(lowest, centre().z);
    }
    EXPECT_GT(lowest, -c.thickness) << "sank into the floor";
    EXPECT_NEAR(centre().z, half, 2e-3f) << "rests on the floor";
    EXPECT_NEAR(centre().x, 0.36f, 0.01f);
    EXPECT_NEAR(centre().y, 0.41f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, SunkBody,
    ::testing::Values(SunkPlacement{"ThinHullAQuarterInside", 0.01f, 0.25f, true},
                      SunkPlacement{"ThinHullMostlyInside", 0.01f, 0.8f, true},
                      SunkPlacement{"ThinHullAllButItsTopInside", 0.01f, 0.95f, true},
                      SunkPlacement{"HullHalfInside", 0.04f, 0.5f, true},
                      SunkPlacement{"HullMostlyInside", 0.1f, 0.9f, true},
                      SunkPlacement{"BoxMostlyInside", 0.04f, 0.6f, false},
                      SunkPlacement{"BoxAllButItsTopInside", 0.04f, 0.99f, false}),
    [](const ::testing::TestParamInfo<SunkPlacement>& info) { return std::string(info.param.name); });

// Flushing the scene places the new bodies at once, as the next step would have placed them first: a
// level does it while it loads. Then every step is the same to the last bit as without the flush.
TEST_F(RigidBody, FlushPlacesNewBodiesAsTheFirstStepWould) {
    NxSceneDesc sceneDesc;
    sceneDesc.gravity = NxVec3(0, 0, -5);
    NxScene* scenes[2] = {scene, sdk->createScene(sceneDesc)};
    ASSERT_NE(scenes[1], nullptr);
    std::vector<NxActor*> bodies[2];
    for (int flushed = 0; flushed < 2; ++flushed) {
        NxScene* const previous = scene;
        scene = scenes[flushed];
        scene->setTiming(kMoveSeconds, 8, NX_TIMESTEP_VARIABLE);
        bodies[flushed].push_back(addHull(boxCorners(0.31f, 0.37f, -0.03f, 0.41f, 0.45f, 0.01f), 3)); // sunk
        bodies[flushed].push_back(addDynamicBox({-0.4f, 0.2f, 0.01f}, {0.05f, 0.04f, 0.02f}, 3));        // sunk
        bodies[flushed].push_back(addDynamicBox({0.2f, -0.5f, 0.3f}, {0.05f, 0.04f, 0.02f}, 3));         // above
        addMesh(gridFloor(-1, -1, 1, 1, 0, 0.25f));
        scene = previous;
    }
    const float sunkBefore = bodies[1][0]->getGlobalPosition().z;
    ASSERT_TRUE(scenes[1]->flushStream());
    EXPECT_GT(bodies[1][0]->getGlobalPosition().z, sunkBefore + 0.02f) << "lifted onto the floor at once";
    EXPECT_EQ(bodies[1][2]->getGlobalPosition().z, 0.3f) << "a body above the floor stays where it was put";
    auto pose = [](const NxActor* actor) {
        std::array<float, 16> columns{};
        actor->getGlobalPose().getColumnMajor44(columns.data());
        return columns;
    };
    for (int step = 0; step < 120; ++step) {
        for (NxScene* each : scenes) each->simulate(kMoveSeconds);
        for (size_t i = 0; i < bodies[0].size(); ++i)
            ASSERT_EQ(pose(bodies[0][i]), pose(bodies[1][i])) << "body " << i << " after step " << step;
    }
    sdk->releaseScene(*scenes[1]);
}

TEST_F(RigidBody, BodyPlacedAboveTheFloorIsNotLiftedButFalls) {
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.25f));
    NxActor* box = addDynamicBox({0.36f, 0.41f, 0.3f}, {0.05f, 0.04f, 0.02f}, 3);
    scene->simulate(kMoveSeconds);
    EXPECT_LT(box->getGlobalPosition().z, 0.3f);
    simulateSeconds(2);
    EXPECT_NEAR(box->getGlobalPosition().z, 0.02f, 2e-3f);
}

TEST_F(RigidBody, BoxTippedOntoAnEdgeFallsFlatInsteadOfFallingAsleepTilted) {
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.5f));
    NxBoxShapeDesc shape;
    shape.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    NxBodyDesc body;
    body.angularDamping = 0.75f;
    NxActorDesc desc;
    desc.shapes.pushBack(&shape);
    desc.body = &body;
    desc.density = 1;
    // Turned 30 degrees about x, resting on one edge.
    const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
    desc.globalPose.M.m[1][1] = c; desc.globalPose.M.m[1][2] = -s;
    desc.globalPose.M.m[2][1] = s; desc.globalPose.M.m[2][2] = c;
    desc.globalPose.t = NxVec3(0, 0, 0.5f * (c + s) + 0.005f);
    NxActor* box = scene->createActor(desc);
    simulateSeconds(6);
    NxMat34 pose = box->getGlobalPose();
    float upright = std::max({std::fabs(pose.M.m[2][0]), std::fabs(pose.M.m[2][1]), std::fabs(pose.M.m[2][2])});
    EXPECT_GT(upright, 0.999f);
    EXPECT_NEAR(box->getGlobalPosition().z, 0.5f, 3e-3);
}

// A body that lies still sleeps after 0.4 s, and costs its contacts nothing from then on; a push wakes it.
TEST_F(RigidBody, BodyAtRestSleepsAfterFourTenthsOfASecondUntilPushed) {
    addMesh(gridFloor(-5, -5, 5, 5, 0, 0.25f));
    NxActor* box = addDynamicBox({0.1f, 0.1f, 0.05f}, {0.1f, 0.1f, 0.05f}); // resting on the floor
    float sleptAfter = -1;
    for (int step = 1; step <= 120 && sleptAfter < 0; ++step) {
        scene->simulate(kMoveSeconds);
        if (box->isSleeping()) sleptAfter = step * kMoveSeconds;
    }
    EXPECT_GT(sleptAfter, 0.35f);
    EXPECT_LT(sleptAfter, 0.5f);
    box->setLinearVelocity(NxVec3(1, 0, 0));
    EXPECT_FALSE(box->isSleeping());
    scene->simulate(kMoveSeconds);
    EXPECT_FALSE(box->isSleeping());
    EXPECT_GT(box->getGlobalPosition().x, 0.1f);
}

TEST_F(RigidBody, DensityGivesMass) {
    NxActor* box = addDynamicBox({0, 0, 5}, {0.5f, 1, 2}, 2, 2.0f);
    EXPECT_NEAR(box->getMass(), 2.0f * 8 * 0.5f * 1 * 2, 1e-4);
    NxActor* hull = addHull(boxCorners(0, 0, 0, 1, 2, 3));
    EXPECT_NEAR(hull->getMass(), 6.0f, 1e-3);
}

TEST_F(RigidBody, PairFrictionIsTheAverage) {
    // Averages to 0.4: with gravity 5 a box sliding at 2 m/s stops after 1 m (the product would give 3.3 m).
    NxMaterialDesc slippery;
    slippery.dynamicFriction = 0.2f;
    NxMaterial* floorMaterial = scene->createMaterial(slippery);
    scene->getMaterialFromIndex(0)->setDynamicFriction(0.6f);
    NxBoxShapeDesc floorShape;
    floorShape.dimensions = NxVec3(10, 10, 0.5f);
    floorShape.materialIndex = floorMaterial->getMaterialIndex();
    NxActorDesc floorDesc;
    floorDesc.shapes.pushBack(&floorShape);
    floorDesc.globalPose.t = NxVec3(0, 0, -0.5f);
    ASSERT_NE(scene->createActor(floorDesc), nullptr);
    NxActor* box = addDynamicBox({0, 0, 0.1f}, {0.1f, 0.1f, 0.1f});
    simulateSeconds(0.5f);
    box->setLinearVelocity(NxVec3(2, 0, 0));
    simulateSeconds(2);
    EXPECT_NEAR(box->getGlobalPosition().x, 1.0, 0.05);
}

TEST_F(RigidBody, PairRestitutionIsTheAverage) {
    NxMaterialDesc bouncy;
    bouncy.restitution = 1.0f;
    NxMaterial* floorMaterial = scene->createMaterial(bouncy);
    NxBoxShapeDesc floorShape;
    floorShape.dimensions = NxVec3(10, 10, 0.5f);
    floorShape.materialIndex = floorMaterial->getMaterialIndex();
    NxActorDesc floorDesc;
    floorDesc.shapes.pushBack(&floorShape);
    floorDesc.globalPose.t = NxVec3(0, 0, -0.5f);
    ASSERT_NE(scene->createActor(floorDesc), nullptr);
    NxActor* box = addDynamicBox({0, 0, 0.4f}, {0.1f, 0.1f, 0.1f}); // restitution 0 meets 1
    float impact = 0, rebound = 0;
    for (int i = 0; i < 120; ++i) {
        scene->simulate(kMoveSeconds);
        float vz = box->getLinearVelocity().z;
        if (rebound == 0 && vz < 0) impact = std::min(impact, vz);
        if (vz > 0) rebound = std::max(rebound, vz);
    }
    ASSERT_LT(impact, -1.5f);
    // Restitution 0.5 plus what the solver adds back from the penetration at impact; the product
    // of both values would give no rebound at all.
    EXPECT_GT(rebound / -impact, 0.4);
    EXPECT_LT(rebound / -impact, 0.7);
}

TEST_F(RigidBody, DampingDecaysVelocityExponentially) {
    scene->setGravity(NxVec3(0, 0, 0));
    NxBoxShapeDesc shape;
    shape.dimensions = NxVec3(0.1f, 0.1f, 0.1f);
    NxBodyDesc body;
    body.linearDamping = 1.0f;
    body.linearVelocity = NxVec3(1, 0, 0);
    NxActorDesc desc;
    desc.shapes.pushBack(&shape);
    desc.body = &body;
    desc.density = 1;
    NxActor* actor = scene->createActor(desc);
    simulateSeconds(1);
    EXPECT_NEAR(actor->getLinearVelocity().x, std::exp(-1.0), 1e-3);
}

TEST_F(RigidBody, BodyWithoutGravityKeepsItThroughCreation) {
    NxBoxShapeDesc shape;
    shape.dimensions = NxVec3(0.1f, 0.1f, 0.1f);
    NxBodyDesc body;
    body.flags = NX_BF_DISABLE_GRAVITY;
    NxActorDesc desc;
    desc.shapes.pushBack(&shape);
    desc.body = &body;
    desc.density = 1;
    desc.globalPose.t = NxVec3(0, 0, 3);
    NxActor* actor = scene->createActor(desc);
    simulateSeconds(1);
    EXPECT_FLOAT_EQ(actor->getGlobalPosition().z, 3);
}

struct TimingCase {
    friend void PrintTo(const TimingCase& c, std::ostream* out) {
        *out << (c.method == NX_TIMESTEP_FIXED ? "fixed " : "variable ") << c.frame << " s";
    }
    NxTimeStepMethod method;
    float frame;
    std::vector<NxU32> steps; // sub-steps of successive frames
    float simulatedSeconds;   // over all of them
};

class Timing : public RigidBody, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(Timing, LongFramesAreDividedIntoBoundedSteps) {
    const TimingCase& c = GetParam();
    scene->setTiming(1.0f / 60.0f, 8, c.method);
    NxActor* falling = addDynamicBox({0, 0, 100}, {0.1f, 0.1f, 0.1f});
    for (NxU32 expected : c.steps) EXPECT_EQ(scene->simulate(c.frame), expected);
    EXPECT_NEAR(falling->getLinearVelocity().z, -5 * c.simulatedSeconds, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, Timing,
    ::testing::Values(TimingCase{NX_TIMESTEP_VARIABLE, 1.0f / 60.0f, {1, 1}, 2.0f / 60.0f},
                      TimingCase{NX_TIMESTEP_VARIABLE, 0.025f, {2}, 0.025f},
                      TimingCase{NX_TIMESTEP_VARIABLE, 1.0f, {8}, 8.0f / 60.0f},
                      TimingCase{NX_TIMESTEP_FIXED, 0.03f, {1, 2}, 3.0f / 60.0f},
                      TimingCase{NX_TIMESTEP_FIXED, 1.0f, {8}, 8.0f / 60.0f}));

TEST_F(RigidBody, ShapesOfAnyTwoGroupsCollideUnlessThePairIsSwitchedOff) {
    addStaticBox({0, 0, -0.5f}, {5, 5, 0.5f}, 5);
    NxActor* landing = addDynamicBox({0, 0, 0.5f}, {0.1f, 0.1f, 0.1f}, 7);
    scene->setGroupCollisionFlag(5, 9, false);
    EXPECT_FALSE(scene->getGroupCollisionFlag(9, 5));
    NxActor* passing = addDynamicBox({1, 0, 0.5f}, {0.1f, 0.1f, 0.1f}, 9);
    simulateSeconds(1);
    EXPECT_NEAR(landing->getGlobalPosition().z, 0.1f, 3e-3);
    EXPECT_LT(passing->getGlobalPosition().z, -0.5f);
}

TEST_F(RigidBody, UserDataAndGroupsComeBackUnchanged) {
    int marker;
    NxBoxShapeDesc shape;
    shape.dimensions = NxVec3(0.1f, 0.1f, 0.1f);
    NxActorDesc desc;
    desc.shapes.pushBack(&shape);
    desc.userData = &marker;
    NxActor* actor = scene->createActor(desc);
    actor->setGroup(3);
    actor->getShapes()[0]->setGroup(3);
    EXPECT_EQ(actor->userData, &marker);
    EXPECT_EQ(actor->getGroup(), 3);
    EXPECT_EQ(actor->getShapes()[0]->getGroup(), 3);
    EXPECT_EQ(&actor->getShapes()[0]->getActor(), actor);
}

TEST_F(RigidBody, InvalidDescriptionsMakeNoActor) {
    NxBoxShapeDesc shape;
    shape.dimensions = NxVec3(-1, 1, 1);
    NxActorDesc desc;
    desc.shapes.pushBack(&shape);
    EXPECT_FALSE(desc.isValid());
    EXPECT_EQ(scene->createActor(desc), nullptr);
    NxActorDesc empty;
    EXPECT_EQ(scene->createActor(empty), nullptr);
}

TEST(PhysicsScene, HardwareSceneFailsAndSoftwareSceneWorks) {
    NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION);
    ASSERT_NE(sdk, nullptr);
    NxSceneDesc desc;
    desc.simType = NX_SIMULATION_HW;
    EXPECT_EQ(sdk->createScene(desc), nullptr);
    desc.simType = NX_SIMULATION_SW;
    EXPECT_NE(sdk->createScene(desc), nullptr);
    sdk->release();
    EXPECT_EQ(NxCreatePhysicsSDK(0x02070000), nullptr);
}

} // namespace
} // namespace vex::testing
