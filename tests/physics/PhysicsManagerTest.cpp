// The physics manager against the real layer: what initialisation sets up, stepping, shutdown.
#include "physics/MemoryWriteBuffer.h"
#include "physics/PhysicsManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace vex::game {
namespace {

TEST(PhysicsManager, StartsEmpty) {
    PhysicsManager& physics = PhysicsManager::instance();
    EXPECT_EQ(physics.sdk, nullptr);
    EXPECT_EQ(physics.scene, nullptr);
    EXPECT_EQ(physics.controllerManager, nullptr);
    EXPECT_EQ(&physics, &PhysicsManager::instance());
}

TEST(PhysicsManager, InitFallsBackToSoftwareSceneSilentlyAndSetsTheGamesValues) {
    PhysicsManager& physics = PhysicsManager::instance();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    physics.init();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(physics.scene, nullptr);
    EXPECT_EQ(physics.sceneDesc->simType, NX_SIMULATION_SW);
    EXPECT_EQ(physics.scene->getGravity(), NxVec3(0, 0, -5));
    EXPECT_FLOAT_EQ(physics.sdk->getParameter(NX_SKIN_WIDTH), 0.01f);
    ASSERT_EQ(physics.defaultMaterial, physics.scene->getMaterialFromIndex(0));
    EXPECT_FLOAT_EQ(physics.defaultMaterial->getRestitution(), 0.5f);
    EXPECT_FLOAT_EQ(physics.defaultMaterial->getStaticFriction(), 0.5f);
    EXPECT_FLOAT_EQ(physics.defaultMaterial->getDynamicFriction(), 0.5f);
    EXPECT_NE(physics.allocator, nullptr);
    EXPECT_NE(physics.cooking, nullptr);
    EXPECT_NE(physics.controllerManager, nullptr);
    // Variable timing: a long frame is cut into at most 8 steps of 1/60 s.
    EXPECT_EQ(physics.scene->simulate(1.0f), 8u);
    physics.shutdown();
}

TEST(PhysicsManager, StepAdvancesBodiesAndShutdownReleasesEverything) {
    PhysicsManager& physics = PhysicsManager::instance();
    physics.init();
    NxBoxShapeDesc box;
    box.dimensions = NxVec3(0.1f, 0.1f, 0.1f);
    NxBodyDesc body;
    NxActorDesc desc;
    desc.shapes.pushBack(&box);
    desc.body = &body;
    desc.density = 1;
    NxActor* actor = physics.scene->createActor(desc);
    physics.step(0.025f);
    EXPECT_NEAR(actor->getLinearVelocity().z, -5 * 0.025f, 1e-4);

    NxCapsuleControllerDesc capsule;
    capsule.upDirection = NX_Z;
    capsule.radius = 0.1f;
    capsule.height = 0.2f;
    ASSERT_NE(physics.controllerManager->createController(physics.scene, capsule), nullptr);
    physics.shutdown();
    EXPECT_EQ(physics.controllerManager, nullptr);
    EXPECT_EQ(physics.scene, nullptr);
    EXPECT_EQ(physics.sdk, nullptr);
}

TEST(PhysicsManager, CookingWorksUntilClosed) {
    PhysicsManager& physics = PhysicsManager::instance();
    physics.init();
    const float points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    NxConvexMeshDesc desc;
    desc.numVertices = 4;
    desc.pointStrideBytes = 12;
    desc.points = points;
    desc.flags = NX_CF_COMPUTE_CONVEX;
    MemoryWriteBuffer stream;
    EXPECT_TRUE(NxCookConvexMesh(desc, stream));
    physics.closeCooking();
    EXPECT_FALSE(NxCookConvexMesh(desc, stream));
    physics.shutdown();
}

// A crate of the level: a dynamic box in the pushed bodies' group, turned by tilt about x.
NxActor* addCrate(NxScene& scene, NxVec3 centre, float tilt = 0) {
    NxBoxShapeDesc box;
    box.dimensions = NxVec3(0.05f, 0.05f, 0.05f);
    box.group = 2;
    NxBodyDesc body;
    body.angularDamping = 0.75f;
    NxActorDesc desc;
    desc.shapes.pushBack(&box);
    desc.body = &body;
    desc.density = 1;
    desc.globalPose.M.m[1][1] = desc.globalPose.M.m[2][2] = std::cos(tilt);
    desc.globalPose.M.m[1][2] = -std::sin(tilt);
    desc.globalPose.M.m[2][1] = std::sin(tilt);
    desc.globalPose.t = centre;
    return scene.createActor(desc);
}

// A level's loose bodies in small: a floor, a crate dropped from above it, one put half into it (the
// load lifts it out), one tipped onto an edge (it falls flat), one lying still already.
std::vector<NxActor*> addLooseBodies(NxScene& scene) {
    NxBoxShapeDesc floor;
    floor.dimensions = NxVec3(2, 2, 0.1f);
    floor.group = 1; // the level's ground
    NxActorDesc ground;
    ground.shapes.pushBack(&floor);
    ground.globalPose.t = NxVec3(0, 0, -0.1f);
    scene.createActor(ground);
    return {addCrate(scene, NxVec3(0.5f, 0, 0.4f)), addCrate(scene, NxVec3(-0.5f, 0, 0.02f)),
            addCrate(scene, NxVec3(0, 0.5f, 0.05f * (std::cos(0.5f) + std::sin(0.5f)) + 0.001f), 0.5f),
            addCrate(scene, NxVec3(0, -0.5f, 0.05f))};
}

std::array<float, 16> pose(const NxActor* actor) {
    std::array<float, 16> columns{};
    actor->getGlobalPose().getColumnMajor44(columns.data());
    return columns;
}

// Settling at load is the frames of a game at 60 frames a second run early: every body ends asleep, to
// the last bit where those frames leave it, after as many steps as they take.
TEST(PhysicsManager, SettlingLeavesEveryBodyAsleepWhereTheFramesWouldHaveLeftIt) {
    PhysicsManager& physics = PhysicsManager::instance();
    physics.init(false);
    std::vector<NxActor*> frameBodies = addLooseBodies(*physics.scene);
    int frames = 0;
    auto anyAwake = [](const std::vector<NxActor*>& bodies) {
        for (const NxActor* body : bodies)
            if (!body->isSleeping()) return true;
        return false;
    };
    for (; anyAwake(frameBodies) && frames < 600; ++frames) physics.step(1.0f / 60.0f);
    std::vector<std::array<float, 16>> framePoses;
    for (const NxActor* body : frameBodies) framePoses.push_back(pose(body));
    physics.shutdown();

    physics.init(false);
    std::vector<NxActor*> bodies = addLooseBodies(*physics.scene);
    const float sunk = bodies[1]->getGlobalPosition().z;
    const float settled = physics.settleBodies();
    EXPECT_FLOAT_EQ(settled, frames / 60.0f);
    EXPECT_GT(settled, 0.4f) << "nothing sleeps sooner";
    EXPECT_LT(settled, PhysicsManager::kLongestSettleSeconds) << "came to rest before the bound";
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(bodies[i]->isSleeping());
        EXPECT_EQ(pose(bodies[i]), framePoses[i]);
        EXPECT_NEAR(bodies[i]->getGlobalPosition().z, 0.05f, 3e-3f) << "lies on the floor";
    }
    EXPECT_GT(bodies[1]->getGlobalPosition().z, sunk + 0.02f) << "lifted out of the floor";
    const float upright = std::max({std::fabs(pose(bodies[2])[8]), std::fabs(pose(bodies[2])[9]),
                                    std::fabs(pose(bodies[2])[10])});
    EXPECT_GT(upright, 0.999f) << "fell flat off its edge";
    EXPECT_EQ(physics.settleBodies(), 0.0f) << "what sleeps is not stepped again";
    physics.shutdown();
}

// A body that never comes to rest (here one falling with nothing below it) holds up the load only as
// long as the bound: the steps stop there, and it goes on falling in the frames.
TEST(PhysicsManager, SettlingStopsAtItsBoundWhenABodyKeepsMoving) {
    PhysicsManager& physics = PhysicsManager::instance();
    physics.init(false);
    NxActor* falling = addCrate(*physics.scene, NxVec3(0, 0, 0));
    EXPECT_FLOAT_EQ(physics.settleBodies(0.5f), 0.5f);
    EXPECT_FALSE(falling->isSleeping());
    EXPECT_NEAR(falling->getLinearVelocity().z, -5 * 0.5f, 0.01f) << "stepped for half a second";
    physics.shutdown();

    physics.init(false);
    EXPECT_EQ(physics.settleBodies(), 0.0f) << "a scene without bodies takes no step";
    physics.shutdown();
}

// Bodies asleep from the load are still the level's bodies: the creature walking into a crate wakes it
// and shoves it along, as it shoves a crate that has just come to rest in play.
TEST(PhysicsManager, SettledCrateWakesAndIsShovedWhenTheCreatureWalksIntoIt) {
    PhysicsManager& physics = PhysicsManager::instance();
    physics.init(false);
    std::vector<NxActor*> bodies = addLooseBodies(*physics.scene);
    NxCapsuleControllerDesc capsule;
    capsule.upDirection = NX_Z;
    capsule.radius = 0.04f;
    capsule.height = 0.04f;
    capsule.skinWidth = 0.01f;
    capsule.stepOffset = 0.05f;
    capsule.position = NxExtendedVec3(0, -0.8f, 0.081);
    NxController* creature = physics.controllerManager->createController(physics.scene, capsule);
    ASSERT_NE(creature, nullptr);
    physics.settleBodies();
    NxActor* crate = bodies[3]; // at (0, -0.5) on the floor, ahead of the creature
    ASSERT_TRUE(crate->isSleeping());
    const NxVec3 before = crate->getGlobalPosition();
    NxU32 flags = 0;
    for (int frame = 0; frame < 90; ++frame) { // 1.5 s at the creature's walking speed
        creature->move(NxVec3(0, 0.5f / 60, -0.02f), (1 << 1) | (1 << 3), 1e-5f, flags, 0.5f);
        physics.step(1.0f / 60.0f);
    }
    EXPECT_FALSE(crate->isSleeping()) << "woken by the shove";
    EXPECT_GT(crate->getGlobalPosition().y, before.y + 0.3f) << "shoved along";
    EXPECT_NEAR(crate->getGlobalPosition().x, before.x, 0.02f);
    EXPECT_LT(creature->getPosition().y, crate->getGlobalPosition().y) << "never walked through it";
    physics.shutdown();
}

} // namespace
} // namespace vex::game
