#include "physics/CollisionBody.h"

#include "base/Log.h"
#include "physics/ControllerFloorHit.h"
#include "physics/MemoryReadBuffer.h"
#include "physics/MemoryWriteBuffer.h"
#include "physics/PhysicsManager.h"
#include "scenegraph/ModelGeometry.h"
#include "scenegraph/SGGroup.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace vex::scenegraph {

namespace {

// Groups 1 (level geometry) and 3 (eatables): what the creature's controller collides with.
constexpr NxU32 kCreatureGroups = (1u << 1) | (1u << 3);
constexpr float kCreatureGravityMove = -0.02f;
// The drawn creature hangs this far below the pose its controller reports.
constexpr float kControllerModelDrop = 0.09f;
constexpr float kSmallestBox = 0.025f;

[[noreturn]] void fail(const char* message) { fatal(kExitLevelObject, LogLevel::Error, "%s", message); }

// The same after a line that names the model file the object was to be made of.
[[noreturn]] void failFor(const ModelGeometry& geometry, const char* what, const char* message) {
    logError("%s %s cannot be made: %s\n", what, geometry.source.c_str(),
             geometry.triangleCount() == 0 ? "it has no faces" : "its file was not read whole");
    fail(message);
}

// A collision mesh cut short (a damaged file, a syntax error halfway) would let the creature fall out of
// the world; a body without faces has no shape at all.
bool usable(const ModelGeometry& geometry) { return geometry.triangleCount() > 0 && geometry.readWhole; }

glm::mat4 poseMatrix(const NxActor& actor) {
    float columns[16];
    actor.getGlobalPose().getColumnMajor44(columns);
    return glm::make_mat4(columns);
}

} // namespace

CollisionBody::CollisionBody(int kindCode, ModelGeometry& modelGeometry) : geometry(modelGeometry), kind(kindCode) {}

CollisionBody::~CollisionBody() = default;

int CollisionBody::collisionGroup(int kindCode) {
    switch (kindCode) {
    case kGround:
    case kInvisible:
    case kDynamic: return kSolidGroup;
    case kPushable: return kPushedGroup;
    case kEatableBody: return kEatableGroup;
    default: return -1;
    }
}

glm::vec3 CollisionBody::boxFallbackDimensions(const std::array<float, 6>& box) {
    float half = std::max(std::fabs(box[3] - box[0]), std::fabs(box[4] - box[1])) * 0.02f;
    half = std::max(half, kSmallestBox);
    float tall = std::max(box[5] - box[2], kSmallestBox);
    return {half, half, tall};
}

int CollisionBody::cookedTriangleCount() const { return cookedTriangles ? geometry.triangleCount() : 0; }

void CollisionBody::makePhysics(glm::mat4& local, glm::mat4& parent) {
    const std::array<float, 6> box = geometry.worldBox();
    if (size == -1.0f) size = std::max(box[4] - box[1], box[3] - box[0]);
    // A second init makes no second physics object.
    if (physicsActor != nullptr || controller != nullptr) return;
    switch (kind) {
    case kGround:
    case kInvisible: makeStaticMesh(); break;
    case kPushable:
    case kEatableBody:
    case kDynamic: makeDynamicBody(box, local, parent); break;
    case kActorBody: makeController(box, local); break;
    default: break;
    }
}

float* CollisionBody::cookedPointArray() {
    if (!cookedPoints) cookedPoints.reset(geometry.worldVertices());
    return cookedPoints.get();
}

void CollisionBody::makeStaticMesh() {
    game::PhysicsManager& physics = game::PhysicsManager::instance();
    if (!cookedTriangles) cookedTriangles.reset(geometry.triangleIndices());
    NxTriangleMeshDesc meshDesc;
    meshDesc.numVertices = static_cast<NxU32>(geometry.vertexCount());
    meshDesc.numTriangles = static_cast<NxU32>(geometry.triangleCount());
    meshDesc.pointStrideBytes = 12;
    meshDesc.triangleStrideBytes = 12;
    meshDesc.points = cookedPointArray();
    meshDesc.triangles = cookedTriangles.get();
    meshDesc.flags = 0;
    if (!usable(geometry) || !meshDesc.isValid()) failFor(geometry, "Collision mesh", "Physics mesh not valid!\n");

    game::MemoryWriteBuffer cooked;
    if (!NxCookTriangleMesh(meshDesc, cooked)) fail("Problem with cooking!\n");
    NxTriangleMeshShapeDesc shapeDesc;
    shapeDesc.meshData = physics.sdk->createTriangleMesh(game::MemoryReadBuffer(cooked.data));
    if (shapeDesc.meshData == nullptr) fail("Problem with shape data!\n");

    NxActorDesc actorDesc;
    actorDesc.shapes.pushBack(&shapeDesc);
    actorDesc.globalPose.id();
    physicsActor = physics.scene->createActor(actorDesc);
    if (physicsActor == nullptr) fail("Problem with static actor!\n");
    for (NxU32 i = physicsActor->getNbShapes(); i-- > 0;) physicsActor->getShapes()[i]->setGroup(1);
    // Invisible walls collide from now on but are never drawn; the geometry already lies in world space.
    if (kind == kInvisible) disabled = true;
}

NxConvexMeshDesc CollisionBody::hullDescription() {
    NxConvexMeshDesc hullDesc;
    hullDesc.numVertices = static_cast<NxU32>(geometry.vertexCount());
    hullDesc.pointStrideBytes = 12;
    hullDesc.points = cookedPointArray();
    hullDesc.flags = NX_CF_COMPUTE_CONVEX;
    return hullDesc;
}

void CollisionBody::precook(SGObject* node) {
    node->updateTransformation();
    std::vector<NxConvexMeshDesc> hulls;
    collectHulls(node, hulls);
    NxPrecookConvexMeshes(hulls.data(), static_cast<NxU32>(hulls.size()));
}

void CollisionBody::collectHulls(SGObject* node, std::vector<NxConvexMeshDesc>& hulls) {
    if (auto* group = dynamic_cast<SGGroup*>(node)) {
        for (SGObject* child : group->getChildren()) collectHulls(child, hulls);
        return;
    }
    auto* body = dynamic_cast<CollisionBody*>(node);
    if (body == nullptr || body->physicsActor != nullptr ||
        (body->kind != kPushable && body->kind != kEatableBody && body->kind != kDynamic))
        return;
    // The world-space points init will cook, made the way it makes them.
    body->geometry.prepare();
    body->geometry.setModelMatrix(node->getWorldTransformation());
    hulls.push_back(body->hullDescription());
}

void CollisionBody::makeDynamicBody(const std::array<float, 6>& box, glm::mat4& local, glm::mat4& parent) {
    game::PhysicsManager& physics = game::PhysicsManager::instance();
    NxConvexMeshDesc hullDesc = hullDescription();
    if (!hullDesc.isValid()) failFor(geometry, "Collision body", "Physics mesh not valid!\n");

    game::MemoryWriteBuffer cooked;
    NxActorDesc actorDesc;
    NxConvexShapeDesc hullShape;
    NxBoxShapeDesc boxShape;
    bodyDesc = std::make_unique<NxBodyDesc>();
    bodyDesc->angularDamping = 0.75f;
    bodyDesc->linearVelocity = NxVec3(0, 0, 0);
    if (NxCookConvexMesh(hullDesc, cooked)) {
        hullShape.meshData = physics.sdk->createConvexMesh(game::MemoryReadBuffer(cooked.data));
        if (hullShape.meshData == nullptr) fail("Problem with shape data!\n");
        actorDesc.shapes.pushBack(&hullShape);
        actorDesc.globalPose.id(); // the hull was cooked in world space
        parent = glm::mat4(1.0f);
    } else {
        // No solid hull (flat or tiny geometry): a box in its place.
        glm::vec3 dimensions = boxFallbackDimensions(box);
        boxShape.density = 1.0f;
        boxShape.skinWidth = 0.015f;
        boxShape.dimensions = NxVec3(dimensions.x, dimensions.y, dimensions.z);
        if (!boxShape.isValid()) fail("Physics box not valid!\n");
        bodyDesc->linearDamping = 1.0f;
        actorDesc.shapes.pushBack(&boxShape);
        glm::vec3 u(local * glm::vec4(0, 0, 0, 1));
        actorDesc.globalPose.id();
        actorDesc.globalPose.t = NxVec3(u.x, u.y, u.z + box[2] + box[5]);
        local = glm::inverse(glm::translate(glm::mat4(1.0f), u)) * local;
        parent = glm::mat4(1.0f);
    }
    actorDesc.body = bodyDesc.get();
    actorDesc.density = 1.0f;
    actorDesc.userData = this;
    physicsActor = physics.scene->createActor(actorDesc);
    if (physicsActor == nullptr) fail("Problem with dynamic actor!\n");
    assignGroup(collisionGroup(kind));
}

void CollisionBody::assignGroup(int group) {
    physicsActor->setGroup(static_cast<NxActorGroup>(group));
    for (NxU32 i = physicsActor->getNbShapes(); i-- > 0;)
        physicsActor->getShapes()[i]->setGroup(static_cast<NxCollisionGroup>(group));
}

void CollisionBody::makeController(const std::array<float, 6>& box, glm::mat4& local) {
    game::PhysicsManager& physics = game::PhysicsManager::instance();
    float across = std::fabs(box[3] - box[0]);
    float deep = std::fabs(box[4] - box[1]);
    height = std::fabs(box[5] - box[2]);
    float radius = std::max(across, deep) * 0.5f;
    hitReport = std::make_unique<ControllerFloorHit>();

    NxCapsuleControllerDesc desc;
    glm::vec3 position(local * glm::vec4(0, 0, 0, 1));
    desc.position = NxExtendedVec3(position.x, position.y, position.z);
    desc.upDirection = NX_Z;
    desc.slopeLimit = 0.5235988f;
    desc.skinWidth = 0.01f;
    desc.stepOffset = 0.05f;
    desc.callback = hitReport.get();
    desc.userData = nullptr;
    desc.interactionFlag = NXIF_INTERACTION_INCLUDE;
    desc.radius = radius;
    desc.height = height;
    desc.climbingMode = CLIMB_EASY;
    if (!usable(geometry) || !desc.isValid())
        failFor(geometry, "Character controller of", "Problem with character controller\n");
    controller = physics.controllerManager->createController(physics.scene, desc);
    if (controller == nullptr) fail("Problem with dynamic actor!\n");
    controller->setCollision(true);
    physicsActor = controller->getActor();
    controller->reportSceneChanged();

    glm::mat4 pose = poseMatrix(*physicsActor);
    pose[3][2] += kControllerModelDrop;
    local = glm::inverse(pose) * local;
}

void CollisionBody::fall() {
    if (kind != kActorBody || controller == nullptr) return;
    NxU32 flags;
    controller->move(NxVec3(0, 0, kCreatureGravityMove), kCreatureGroups, 1e-7f, flags, 0.5f);
}

bool CollisionBody::followsPose() const { return kind != kGround && kind != kInvisible && physicsActor != nullptr; }

glm::mat4 CollisionBody::poseWorld(const glm::mat4& local) const { return poseMatrix(*physicsActor) * local; }

void CollisionBody::eat() {
    if (kind != kEatableBody) fatal(kExitLevelObject, LogLevel::Error, "You did something wrong with eatable object!\n");
    disabled = true;
    if (physicsActor != nullptr) game::PhysicsManager::instance().scene->releaseActor(*physicsActor);
    physicsActor = nullptr;
}

} // namespace vex::scenegraph
