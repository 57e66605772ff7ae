#include "nx/BtScene.h"

#include "nx/BtMath.h"
#include "nx/BtPhysicsSDK.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>

namespace vex::nx {

namespace {

// A pair's friction and restitution are the averages of both surfaces, not Bullet's product.
btScalar averageFriction(const btCollisionObject* body0, const btCollisionObject* body1) {
    return (body0->getFriction() + body1->getFriction()) * 0.5f;
}

btScalar averageRestitution(const btCollisionObject* body0, const btCollisionObject* body1) {
    return (body0->getRestitution() + body1->getRestitution()) * 0.5f;
}

btScalar averageRollingFriction(const btCollisionObject* body0, const btCollisionObject* body1) {
    return (body0->getRollingFriction() + body1->getRollingFriction()) * 0.5f;
}

btScalar averageSpinningFriction(const btCollisionObject* body0, const btCollisionObject* body1) {
    return (body0->getSpinningFriction() + body1->getSpinningFriction()) * 0.5f;
}

// Contacts on the inner edges of a triangle mesh take the face normal, so bodies do not bounce on seams.
bool correctInternalEdges(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0, int index0,
                          const btCollisionObjectWrapper* wrap1, int part1, int index1) {
    if (wrap1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(point, wrap1, wrap0, part1, index1);
    else if (wrap0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(point, wrap0, wrap1, part0, index0);
    return true;
}

// A body slower than its sleeping thresholds for this long sleeps, and its contacts cost nothing until
// something wakes it. Bullet waits 2 s; a meal that has come to rest on the meadow is then still tested
// against the ground for 120 frames after it lies still.
constexpr btScalar kSleepAfterSeconds = 0.4f;

} // namespace

void BtMaterial::setRestitution(NxReal restitution) {
    values.restitution = restitution;
    scene.materialChanged(index);
}

void BtMaterial::setDynamicFriction(NxReal friction) {
    values.dynamicFriction = friction;
    scene.materialChanged(index);
}

bool GroupPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
        return false;
    auto* object0 = static_cast<btCollisionObject*>(proxy0->m_clientObject);
    auto* object1 = static_cast<btCollisionObject*>(proxy1->m_clientObject);
    auto* shape0 = static_cast<BtShape*>(object0->getUserPointer());
    auto* shape1 = static_cast<BtShape*>(object1->getUserPointer());
    if (shape0 == nullptr || shape1 == nullptr) return true;
    const BtActor& actor0 = shape0->owner;
    const BtActor& actor1 = shape1->owner;
    if (!actor0.usesCompound() && !actor1.usesCompound()) return scene.groupsCollide(shape0->group, shape1->group);
    // A compound body collides when any pair of its shapes does.
    for (const auto& a : actor0.shapes) {
        if (!actor0.usesCompound() && a.get() != shape0) continue;
        for (const auto& b : actor1.shapes) {
            if (!actor1.usesCompound() && b.get() != shape1) continue;
            if (scene.groupsCollide(a->group, b->group)) return true;
        }
    }
    return false;
}

BtScene::BtScene(BtPhysicsSDK& owner, const NxSceneDesc& desc)
    : sdk(owner), maxTimestep(desc.maxTimestep), maxIterations(desc.maxIter), timeStepMethod(desc.timeStepMethod) {
    gCalculateCombinedFrictionCallback = averageFriction;
    gCalculateCombinedRestitutionCallback = averageRestitution;
    gCalculateCombinedRollingFrictionCallback = averageRollingFriction;
    gCalculateCombinedSpinningFrictionCallback = averageSpinningFriction;
    gContactAddedCallback = correctInternalEdges;
    gDeactivationTime = kSleepAfterSeconds;
    std::fill(std::begin(groupPairs), std::end(groupPairs), 0xFFFFFFFFu);
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    world.setGravity(toBt(desc.gravity));
    // Bullet ignores what a swept body meets unless it moves 4 cm into it in the step: more than a small
    // body is thick.
    world.getDispatchInfo().m_allowedCcdPenetration = 0;
    materials.push_back(std::make_unique<BtMaterial>(*this, 0, NxMaterialDesc()));
}

BtScene::~BtScene() {
    actorList.clear();
    pendingRelease.clear();
    newlyPlaced.clear();
    actors.clear();
}

void BtScene::setGravity(const NxVec3& gravity) { world.setGravity(toBt(gravity)); }
NxVec3 BtScene::getGravity() const { return toNx(world.getGravity()); }

NxMaterial* BtScene::getMaterialFromIndex(NxMaterialIndex index) {
    return index < materials.size() ? materials[index].get() : nullptr;
}

NxMaterial* BtScene::createMaterial(const NxMaterialDesc& desc) {
    if (!desc.isValid() || materials.size() >= 0xFFFF) return nullptr;
    materials.push_back(std::make_unique<BtMaterial>(*this, static_cast<NxMaterialIndex>(materials.size()), desc));
    return materials.back().get();
}

const BtMaterial& BtScene::material(NxMaterialIndex index) const {
    return *materials[index < materials.size() ? index : 0];
}

void BtScene::materialChanged(NxMaterialIndex index) {
    const BtMaterial& changed = material(index);
    for (auto& actor : actors) actor->applyMaterial(index, changed.getDynamicFriction(), changed.getRestitution());
}

void BtScene::setTiming(NxReal newMaxTimestep, NxU32 newMaxIter, NxTimeStepMethod method) {
    if (newMaxTimestep <= 0 || newMaxIter == 0) return;
    maxTimestep = newMaxTimestep;
    maxIterations = newMaxIter;
    timeStepMethod = method;
}

NxU32 BtScene::simulate(NxReal elapsedTime) {
    if (!(elapsedTime > 0)) return 0;
    placeNewBodies();
    NxU32 steps;
    if (timeStepMethod == NX_TIMESTEP_FIXED) {
        // Bullet answers the steps the time asked for; it takes at most maxIterations of them.
        int wanted = world.stepSimulation(elapsedTime, static_cast<int>(maxIterations), maxTimestep);
        steps = std::min(static_cast<NxU32>(wanted), maxIterations);
    } else {
        // The tolerance keeps an elapsed time of exactly one step from counting as two.
        double wanted = std::ceil(static_cast<double>(elapsedTime) / maxTimestep - 1e-4);
        steps = static_cast<NxU32>(std::clamp(wanted, 1.0, static_cast<double>(maxIterations)));
        btScalar step = std::min(elapsedTime / steps, maxTimestep);
        for (NxU32 i = 0; i < steps; ++i) world.stepSimulation(step, 0, step);
    }
    sdk.remoteDebugger.sendFrame(*this);
    return steps;
}

void BtScene::placeNewBodies() {
    for (BtActor* actor : newlyPlaced) actor->liftOutOfStaticGeometry();
    newlyPlaced.clear();
}

bool BtScene::flushStream() {
    // What the next step would do first, done now: a level places its bodies while it loads.
    placeNewBodies();
    return true;
}

bool BtScene::fetchResults(NxSimulationStatus, bool, NxU32* errorState) {
    if (errorState) *errorState = 0;
    return true;
}

NxActor* BtScene::createActor(const NxActorDesc& desc) {
    if (!desc.isValid()) return nullptr;
    auto actor = std::make_unique<BtActor>(*this, desc);
    if (!actor->build(desc)) return nullptr;
    actorList.push_back(actor.get());
    if (actor->isDynamic()) newlyPlaced.push_back(actor.get());
    actors.push_back(std::move(actor));
    return actorList.back();
}

void BtScene::releaseActor(NxActor& released) {
    auto* actor = static_cast<BtActor*>(&released);
    if (actor->releasePending || &actor->scene != this) return;
    // Out of the world at once, so no query meets it again; deleted when no move can hold it.
    actor->releasePending = true;
    actor->removeFromWorld();
    actorList.erase(std::remove(actorList.begin(), actorList.end(), actor), actorList.end());
    newlyPlaced.erase(std::remove(newlyPlaced.begin(), newlyPlaced.end(), actor), newlyPlaced.end());
    if (movesRunning > 0)
        pendingRelease.push_back(actor);
    else
        destroy(actor);
}

void BtScene::endMove() {
    if (--movesRunning > 0) return;
    std::vector<BtActor*> released;
    released.swap(pendingRelease);
    for (BtActor* actor : released) destroy(actor);
}

void BtScene::destroy(BtActor* actor) {
    actors.erase(std::remove_if(actors.begin(), actors.end(), [&](const auto& owned) { return owned.get() == actor; }),
                 actors.end());
}

void BtScene::setGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2, bool enable) {
    if (group1 >= 32 || group2 >= 32) return;
    if (enable) {
        groupPairs[group1] |= 1u << group2;
        groupPairs[group2] |= 1u << group1;
    } else {
        groupPairs[group1] &= ~(1u << group2);
        groupPairs[group2] &= ~(1u << group1);
    }
}

bool BtScene::getGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2) const {
    return group1 < 32 && group2 < 32 && groupsCollide(group1, group2);
}

} // namespace vex::nx
