// Small static scenes for the physics layer's tests: an SDK with one scene, cooked meshes, boxes,
// hulls and capsule controllers built like the game builds them.
#pragma once

#include "nx/NxPhysics.h"
#include "physics/MemoryReadBuffer.h"
#include "physics/MemoryWriteBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace vex::testing {

struct MeshData {
    std::vector<float> points;
    std::vector<NxU32> triangles;
    void quad(std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c, std::array<float, 3> d);
    void triangle(std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c);
};

// A floor at height z from (x0, y0) to (x1, y1), split into cells of the given size.
MeshData gridFloor(float x0, float y0, float x1, float y1, float z, float cell);
// A vertical wall quad from (x0, y0) to (x1, y1), from z0 to z1.
MeshData wallQuad(float x0, float y0, float x1, float y1, float z0, float z1);
// The eight corners of an axis-aligned box, for hull cooking.
std::vector<float> boxCorners(float x0, float y0, float z0, float x1, float y1, float z1);

// The game's creature on a floor at height 0: a body and its segments with the level's capsule sizes,
// moved every frame as the game moves them (the step, the gravity pull, the segments pulled to the body).
struct Creature {
    NxController* body = nullptr;
    std::vector<NxController*> segments;
    // One frame of play: the body steps by the displacement, then everything falls and the tail follows.
    void frame(NxVec3 step);
    NxVec3 bodyPosition() const;
};

class NxWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    NxActor* addMesh(const MeshData& mesh, NxCollisionGroup group = 1);
    NxActor* addStaticBox(NxVec3 centre, NxVec3 half, NxCollisionGroup group = 1);
    NxActor* addDynamicBox(NxVec3 centre, NxVec3 half, NxCollisionGroup group = 2, NxReal density = 1);
    NxActor* addHull(const std::vector<float>& points, NxCollisionGroup group = 2);
    NxConvexMesh* cookHull(const std::vector<float>& points);
    // The game's creature: radius 0.1, height 0.2, skin 0.01, step 0.05, slope limit 0.5235988.
    NxController* addController(NxVec3 centre, NxUserControllerHitReport* report = nullptr);
    NxController* addCapsule(NxVec3 centre, float radius, float height, NxUserControllerHitReport* report = nullptr);
    // A creature whose body stands at (x, y); segment i at the horizontal offset tail[i] from it.
    Creature addCreature(float x, float y, const std::vector<std::array<float, 2>>& tail);
    // Steps the scene in moves of 1/60 s.
    void simulateSeconds(float seconds);

    NxPhysicsSDK* sdk = nullptr;
    NxScene* scene = nullptr;
    NxControllerManager* manager = nullptr;
};

// Centre of a controller resting on a floor at height 0.
constexpr double kRestHeight = 0.01 + 0.1 + 0.1;
constexpr float kMoveSeconds = 1.0f / 60.0f;
// The level's creature: body radius and height, then its four segments'.
constexpr std::array<std::array<float, 2>, 5> kCreatureCapsules = {
    {{0.0405f, 0.1046f}, {0.032f, 0.0624f}, {0.029f, 0.0566f}, {0.026f, 0.0507f}, {0.023f, 0.0449f}}};
// Where the level puts the segments: straight behind the body (heading +y).
const std::vector<std::array<float, 2>> kTailBehind = {{0, -0.075f}, {0, -0.14f}, {0, -0.2f}, {0, -0.25f}};

} // namespace vex::testing
