#include "NxTestWorld.h"

#include <cmath>

namespace vex::testing {

void MeshData::triangle(std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c) {
    NxU32 base = static_cast<NxU32>(points.size() / 3);
    for (const auto& p : {a, b, c}) points.insert(points.end(), p.begin(), p.end());
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

void MeshData::quad(std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c, std::array<float, 3> d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

MeshData gridFloor(float x0, float y0, float x1, float y1, float z, float cell) {
    MeshData mesh;
    int nx = static_cast<int>(std::round((x1 - x0) / cell));
    int ny = static_cast<int>(std::round((y1 - y0) / cell));
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j) mesh.points.insert(mesh.points.end(), {x0 + i * cell, y0 + j * cell, z});
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            NxU32 a = i * (ny + 1) + j, b = (i + 1) * (ny + 1) + j;
            mesh.triangles.insert(mesh.triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    return mesh;
}

MeshData wallQuad(float x0, float y0, float x1, float y1, float z0, float z1) {
    MeshData mesh;
    mesh.quad({x0, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y0, z1});
    return mesh;
}

std::vector<float> boxCorners(float x0, float y0, float z0, float x1, float y1, float z1) {
    std::vector<float> corners;
    for (float x : {x0, x1})
        for (float y : {y0, y1})
            for (float z : {z0, z1}) corners.insert(corners.end(), {x, y, z});
    return corners;
}

void NxWorld::SetUp() {
    sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION);
    ASSERT_NE(sdk, nullptr);
    ASSERT_TRUE(NxInitCooking());
    NxSceneDesc desc;
    desc.gravity = NxVec3(0, 0, -5);
    scene = sdk->createScene(desc);
    ASSERT_NE(scene, nullptr);
    scene->setTiming(1.0f / 60.0f, 8, NX_TIMESTEP_VARIABLE);
    manager = NxCreateControllerManager(NxGetPhysicsSDKAllocator());
}

void NxWorld::TearDown() {
    if (manager) {
        manager->purgeControllers();
        NxReleaseControllerManager(manager);
    }
    if (scene) sdk->releaseScene(*scene);
    NxCloseCooking();
    if (sdk) sdk->release();
}

NxActor* NxWorld::addMesh(const MeshData& mesh, NxCollisionGroup group) {
    NxTriangleMeshDesc desc;
    desc.numVertices = static_cast<NxU32>(mesh.points.size() / 3);
    desc.numTriangles = static_cast<NxU32>(mesh.triangles.size() / 3);
    desc.pointStrideBytes = 12;
    desc.triangleStrideBytes = 12;
    desc.points = mesh.points.data();
    desc.triangles = mesh.triangles.data();
    game::MemoryWriteBuffer cooked;
    EXPECT_TRUE(NxCookTriangleMesh(desc, cooked));
    NxTriangleMeshShapeDesc shape;
    shape.meshData = sdk->createTriangleMesh(game::MemoryReadBuffer(cooked.data));
    EXPECT_NE(shape.meshData, nullptr);
    shape.group = group;
    NxActorDesc actor;
    actor.shapes.pushBack(&shape);
    return scene->createActor(actor);
}

NxActor* NxWorld::addStaticBox(NxVec3 centre, NxVec3 half, NxCollisionGroup group) {
    NxBoxShapeDesc box;
    box.dimensions = half;
    box.group = group;
    NxActorDesc actor;
    actor.shapes.pushBack(&box);
    actor.globalPose.t = centre;
    return scene->createActor(actor);
}

NxActor* NxWorld::addDynamicBox(NxVec3 centre, NxVec3 half, NxCollisionGroup group, NxReal density) {
    NxBoxShapeDesc box;
    box.dimensions = half;
    box.group = group;
    NxBodyDesc body;
    NxActorDesc actor;
    actor.shapes.pushBack(&box);
    actor.body = &body;
    actor.density = density;
    actor.globalPose.t = centre;
    return scene->createActor(actor);
}

NxConvexMesh* NxWorld::cookHull(const std::vector<float>& points) {
    NxConvexMeshDesc desc;
    desc.numVertices = static_cast<NxU32>(points.size() / 3);
    desc.pointStrideBytes = 12;
    desc.points = points.data();
    desc.flags = NX_CF_COMPUTE_CONVEX;
    game::MemoryWriteBuffer cooked;
    if (!NxCookConvexMesh(desc, cooked)) return nullptr;
    return sdk->createConvexMesh(game::MemoryReadBuffer(cooked.data));
}

NxActor* NxWorld::addHull(const std::vector<float>& points, NxCollisionGroup group) {
    NxConvexShapeDesc shape;
    shape.meshData = cookHull(points);
    EXPECT_NE(shape.meshData, nullptr);
    shape.group = group;
    NxBodyDesc body;
    body.angularDamping = 0.75f;
    NxActorDesc actor;
    actor.shapes.pushBack(&shape);
    actor.body = &body;
    actor.density = 1;
    return scene->createActor(actor);
}

NxController* NxWorld::addController(NxVec3 centre, NxUserControllerHitReport* report) {
    return addCapsule(centre, 0.1f, 0.2f, report);
}

NxController* NxWorld::addCapsule(NxVec3 centre, float radius, float height, NxUserControllerHitReport* report) {
    NxCapsuleControllerDesc desc;
    desc.position = NxExtendedVec3(centre.x, centre.y, centre.z);
    desc.upDirection = NX_Z;
    desc.slopeLimit = 0.5235988f;
    desc.skinWidth = 0.01f;
    desc.stepOffset = 0.05f;
    desc.radius = radius;
    desc.height = height;
    desc.callback = report;
    NxController* controller = manager->createController(scene, desc);
    EXPECT_NE(controller, nullptr);
    return controller;
}

Creature NxWorld::addCreature(float x, float y, const std::vector<std::array<float, 2>>& tail) {
    auto restingCapsule = [&](float cx, float cy, std::array<float, 2> size) {
        return addCapsule({cx, cy, 0.01f + size[0] + size[1] / 2}, size[0], size[1]);
    };
    Creature creature;
    creature.body = restingCapsule(x, y, kCreatureCapsules[0]);
    for (size_t i = 0; i < tail.size(); ++i) {
        NxController* segment = restingCapsule(x + tail[i][0], y + tail[i][1], kCreatureCapsules[1 + i % 4]);
        segment->setLeader(creature.body);
        creature.segments.push_back(segment);
    }
    return creature;
}

namespace {

// The game's moves: level geometry and eatables only, smoothed up coordinate.
void gameMove(NxController* controller, NxVec3 displacement, float minDistance) {
    NxU32 flags = 0;
    controller->move(displacement, (1u << 1) | (1u << 3), minDistance, flags, 0.5f);
}

} // namespace

void Creature::frame(NxVec3 step) {
    gameMove(body, step, 1e-5f);
    gameMove(body, {0, 0, -0.02f}, 1e-7f);
    for (NxController* segment : segments) gameMove(segment, {0, 0, -0.02f}, 1e-7f);
    // Each segment is pulled to 0.015 from the body's centre, approaching slightly from above.
    NxVec3 centre = bodyPosition();
    for (NxController* segment : segments) {
        NxVec3 delta = segment->getActor()->getGlobalPosition() - centre;
        NxVec3 direction(delta.x, delta.y, delta.z + 0.02f);
        direction.normalize();
        gameMove(segment, direction * -(delta.magnitude() - 0.015f), 1e-5f);
    }
}

NxVec3 Creature::bodyPosition() const { return body->getActor()->getGlobalPosition(); }

void NxWorld::simulateSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(std::round(seconds / kMoveSeconds)); ++i) scene->simulate(kMoveSeconds);
}

} // namespace vex::testing
