#include "nx/BtActor.h"

#include "nx/BtMath.h"
#include "nx/BtScene.h"

#include <algorithm>
#include <cmath>

namespace vex::nx {

namespace {
constexpr btScalar kSleepLinearSpeed = 0.15f;  // m/s
constexpr btScalar kSleepAngularSpeed = 0.14f; // rad/s
// Lever arm (m) of the resistance against rolling and spinning: without it round bodies roll down
// the gentlest slope for ever and never rest.
constexpr btScalar kRollingResistance = 0.01f;
// A new body may start this deep in static geometry (m) before it is lifted out of it.
constexpr btScalar kPlacedDepthTolerance = 1e-4f;
// A lifted body ends this far above what it rests on (m).
constexpr btScalar kLiftClearance = 1e-3f;
// The sweep that lifts a body starts this much higher than its height above where it was put (m), so
// it starts clear of what the body sank into.
constexpr btScalar kLiftHeadroom = 0.02f;

// Whether a static object's shape meets the body's in the simulation.
bool meetsStatic(const BtActor& actor, const btCollisionObject* object) {
    const auto* shape = static_cast<const BtShape*>(object->getUserPointer());
    return object->isStaticObject() && shape != nullptr && !shape->owner.releasePending &&
           actor.scene.groupsCollide(shape->group, actor.shapes[0]->group);
}

// The deepest penetration of a body into static geometry.
struct StaticDepthCallback : btCollisionWorld::ContactResultCallback {
    explicit StaticDepthCallback(const BtActor& body) : actor(body) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) &&
               meetsStatic(actor, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        depth = std::max(depth, -point.getDistance());
        return 0;
    }
    const BtActor& actor;
    btScalar depth = 0;
};

// The first static geometry a body meets on its way down.
struct StaticSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    StaticSweepCallback(const BtActor& body, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), actor(body) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestConvexResultCallback::needsCollision(proxy) &&
               meetsStatic(actor, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    const BtActor& actor;
};
} // namespace

BtActor::BtActor(BtScene& owner, const NxActorDesc& desc)
    : scene(owner), group(desc.group), name(desc.name ? desc.name : "") {
    userData = desc.userData;
}

BtActor::~BtActor() { removeFromWorld(); }

bool BtActor::build(const NxActorDesc& desc) {
    for (size_t i = 0; i < desc.shapes.size(); ++i) {
        auto shape = std::make_unique<BtShape>(*this, *desc.shapes[i]);
        if (!shape->valid()) return false;
        shapeList.push_back(shape.get());
        shapes.push_back(std::move(shape));
    }
    const btTransform globalPose = toBt(desc.globalPose);
    auto centred = [](const BtShape& shape) { return shape.localPose * btTransform(btMatrix3x3::getIdentity(), shape.centroid); };

    if (desc.body == nullptr) {
        staticPose = globalPose;
        for (auto& shape : shapes) {
            shape->staticObject = std::make_unique<btCollisionObject>();
            btCollisionObject& object = *shape->staticObject;
            object.setCollisionShape(shape->collisionShape);
            object.setWorldTransform(globalPose * centred(*shape));
            object.setUserPointer(shape.get());
            // As Bullet does for its static bodies: an inactive static object lets the pairs of the
            // bodies resting on it sleep, instead of testing them every step.
            object.setActivationState(ISLAND_SLEEPING);
            if (shape->type == NX_SHAPE_MESH)
                object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            scene.world.addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
    } else {
        const NxBodyDesc& bodyDesc = *desc.body;
        kinematic = (bodyDesc.flags & NX_BF_KINEMATIC) != 0;
        // Mass: the body's, or every shape's density (times the actor's) by its volume.
        std::vector<btScalar> masses;
        btScalar total = 0;
        for (auto& shape : shapes) {
            btScalar mass = shape->explicitMass > 0 ? shape->explicitMass
                                                    : shape->density * shape->volume * (desc.density > 0 ? desc.density : 1);
            masses.push_back(mass);
            total += mass;
        }
        btCollisionShape* root = shapes[0]->collisionShape;
        if (shapes.size() == 1) {
            massFrame = centred(*shapes[0]);
        } else {
            btVector3 centre(0, 0, 0);
            for (size_t i = 0; i < shapes.size(); ++i)
                centre += centred(*shapes[i]).getOrigin() * (total > 0 ? masses[i] / total : 1.0f / shapes.size());
            massFrame = btTransform(btMatrix3x3::getIdentity(), centre);
            compound = std::make_unique<btCompoundShape>();
            for (auto& shape : shapes) compound->addChildShape(massFrame.inverse() * centred(*shape), shape->collisionShape);
            root = compound.get();
        }
        btScalar mass = kinematic ? 0 : (bodyDesc.mass > 0 ? bodyDesc.mass : total);
        btVector3 inertia = toBt(bodyDesc.massSpaceInertia);
        if (inertia.isZero() && mass > 0) root->calculateLocalInertia(mass, inertia);
        const btTransform start = globalPose * massFrame;
        if (kinematic) motionState = std::make_unique<btDefaultMotionState>(start);
        btRigidBody::btRigidBodyConstructionInfo info(mass, motionState.get(), root, inertia);
        info.m_startWorldTransform = start;
        body = std::make_unique<btRigidBody>(info);
        body->setUserPointer(shapes[0].get());
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        } else {
            // Velocity decays as exp(-c t); Bullet scales it by (1 - d)^t.
            body->setDamping(1 - std::exp(-bodyDesc.linearDamping), 1 - std::exp(-bodyDesc.angularDamping));
            body->setLinearVelocity(toBt(bodyDesc.linearVelocity));
            // Bullet's own thresholds (0.8 m/s, 1 rad/s) put bodies to sleep halfway through tipping over.
            body->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
            body->setAngularVelocity(toBt(bodyDesc.angularVelocity));
            keepFromPassingThrough();
        }
        if (bodyDesc.flags & NX_BF_DISABLE_GRAVITY) {
            // Kept through addRigidBody, which otherwise gives every body the world's gravity.
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
        scene.world.addRigidBody(body.get());
    }
    for (auto& shape : shapes) {
        const BtMaterial& material = scene.material(shape->material);
        applyMaterial(shape->material, material.getDynamicFriction(), material.getRestitution());
    }
    return true;
}

void BtActor::keepFromPassingThrough() {
    // Between two steps a thin body (a leaf, a flat box) can sink deeper than half its thickness into
    // the ground, where the contact found pushes it on through. Moving farther than the ball inside it
    // in one step, it is swept with that ball and stopped where the ball meets something. (The ball sits
    // at the centre of mass, inside the body only when it has one shape.)
    if (shapes.size() != 1 || !(shapes[0]->innerRadius > 0)) return;
    body->setCcdMotionThreshold(shapes[0]->innerRadius);
    body->setCcdSweptSphereRadius(shapes[0]->innerRadius);
}

void BtActor::liftOutOfStaticGeometry() {
    const btVector3 gravity = scene.world.getGravity();
    if (!isDynamic() || gravity.fuzzyZero() || !body->getCollisionShape()->isConvex()) return;
    StaticDepthCallback contacts(*this);
    scene.world.contactTest(body.get(), contacts);
    if (contacts.depth <= kPlacedDepthTolerance) return;
    // Swept down from where it would be clear of what it sinks in, it stops on top of it.
    const btVector3 up = -gravity.normalized();
    btVector3 low, high;
    body->getAabb(low, high);
    const btVector3 size = high - low;
    const btScalar height = std::fabs(up.x()) * size.x() + std::fabs(up.y()) * size.y() + std::fabs(up.z()) * size.z();
    const btTransform placed = body->getWorldTransform();
    btTransform above = placed;
    above.setOrigin(placed.getOrigin() + up * (height + contacts.depth + kLiftHeadroom));
    StaticSweepCallback sweep(*this, above.getOrigin(), placed.getOrigin());
    scene.world.convexSweepTest(static_cast<const btConvexShape*>(body->getCollisionShape()), above, placed, sweep);
    // Nothing below, or already inside something up there: it stays where it was put.
    if (!sweep.hasHit() || sweep.m_closestHitFraction <= 0) return;
    btTransform lifted = placed;
    lifted.setOrigin(above.getOrigin().lerp(placed.getOrigin(), sweep.m_closestHitFraction) + up * kLiftClearance);
    setPose(lifted * massFrame.inverse());
    scene.world.updateSingleAabb(body.get());
}

void BtActor::removeFromWorld() {
    if (body && body->isInWorld()) scene.world.removeRigidBody(body.get());
    for (auto& shape : shapes)
        if (shape->staticObject && shape->staticObject->getBroadphaseHandle())
            scene.world.removeCollisionObject(shape->staticObject.get());
}

NxScene& BtActor::getScene() const { return scene; }

btTransform BtActor::pose() const {
    if (body) return body->getWorldTransform() * massFrame.inverse();
    return staticPose;
}

void BtActor::setPose(const btTransform& newPose) {
    if (body) {
        btTransform transform = newPose * massFrame;
        body->setWorldTransform(transform);
        body->setInterpolationWorldTransform(transform);
        if (motionState) motionState->setWorldTransform(transform);
        body->activate(true);
        return;
    }
    staticPose = newPose;
    for (auto& shape : shapes)
        shape->staticObject->setWorldTransform(newPose * shape->localPose *
                                               btTransform(btMatrix3x3::getIdentity(), shape->centroid));
}

NxMat34 BtActor::getGlobalPose() const { return toNx(pose()); }
NxVec3 BtActor::getGlobalPosition() const { return toNx(pose().getOrigin()); }
void BtActor::setGlobalPose(const NxMat34& newPose) { setPose(toBt(newPose)); }

void BtActor::setGlobalPosition(const NxVec3& position) {
    btTransform transform = pose();
    transform.setOrigin(toBt(position));
    setPose(transform);
}

NxReal BtActor::getMass() const {
    return body && body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
}

NxVec3 BtActor::getLinearVelocity() const { return body ? toNx(body->getLinearVelocity()) : NxVec3(); }

void BtActor::setLinearVelocity(const NxVec3& velocity) {
    if (!isDynamic()) return;
    body->setLinearVelocity(toBt(velocity));
    body->activate(true);
}

NxVec3 BtActor::getAngularVelocity() const { return body ? toNx(body->getAngularVelocity()) : NxVec3(); }

bool BtActor::isSleeping() const { return body && body->getActivationState() == ISLAND_SLEEPING; }

BtShape* BtActor::shapeOf(const btCollisionObject* object, int childIndex) const {
    if (compound && object == body.get())
        return childIndex >= 0 && static_cast<size_t>(childIndex) < shapes.size() ? shapes[childIndex].get() : shapes[0].get();
    return static_cast<BtShape*>(object->getUserPointer());
}

void BtActor::groupsChanged() {
    // Re-inserting the objects makes the broadphase decide their pairs again.
    if (body && body->isInWorld()) {
        scene.world.removeRigidBody(body.get());
        scene.world.addRigidBody(body.get());
    }
    for (auto& shape : shapes) {
        if (!shape->staticObject || !shape->staticObject->getBroadphaseHandle()) continue;
        scene.world.removeCollisionObject(shape->staticObject.get());
        scene.world.addCollisionObject(shape->staticObject.get(), btBroadphaseProxy::StaticFilter,
                                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
}

void BtActor::applyMaterial(NxMaterialIndex index, btScalar friction, btScalar restitution) {
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (shapes[i]->material != index) continue;
        btCollisionObject* object = shapes[i]->staticObject ? shapes[i]->staticObject.get() : body.get();
        // A compound body has one surface: its first shape's.
        if (object == body.get() && i > 0) continue;
        object->setFriction(friction);
        object->setRestitution(restitution);
        object->setRollingFriction(kRollingResistance);
        object->setSpinningFriction(kRollingResistance);
    }
}

} // namespace vex::nx
