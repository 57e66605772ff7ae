// The physics manager against the real layer: what initialisation sets up, stepping, shutdown.
#include "physics/MemoryWriteBuffer.h"
#include "physics/PhysicsManager.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace vex::game
