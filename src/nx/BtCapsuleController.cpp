#include "nx/BtCapsuleController.h"

#include "nx/BtMath.h"
#include "nx/BtScene.h"

#include <algorithm>

namespace vex::nx {

namespace {

constexpr int kMaxIterations = 8;
// Hits whose normal is this close to perpendicular to the motion are grazes, not obstacles.
constexpr btScalar kGrazing = 0.01f;
// How far short of a contact a sweep stops, so the next sweep starts outside.
constexpr btScalar kContactOffset = 2e-4f;
constexpr btScalar kEdgeTolerance = 1e-3f;
// A contact whose normal leans further than this (cosine) from the face's is on an edge or corner.
constexpr btScalar kFaceContact = 0.999f;
constexpr int kRecoveryIterations = 8;
constexpr size_t kReportRoom = 16; // shapes, controllers and pushed bodies one move meets
// A shoved body stops this far short of the wall ahead of it.
constexpr btScalar kShoveClearance = 2e-3f;
// Ahead of a shoved body, a face whose normal points up more than this (cosine, 45 degrees) is
// ground it slides over, not a wall.
constexpr btScalar kShoveGround = 0.7071f;
// Another controller this close (or overlapping) is touched where a move starts.
constexpr btScalar kTouching = 2e-3f;
// A sweep against another controller ends this close to it.
constexpr btScalar kSweepTolerance = 1e-5f;
constexpr int kSweepIterations = 32;
// The actor's capsule is a little smaller than the controller's, so the sweeps decide pushes.
constexpr btScalar kActorShrink = 0.9f;

const BtShape* shapeOfObject(const btCollisionObject* object) {
    return static_cast<const BtShape*>(object->getUserPointer());
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const BtCapsuleController& owner, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), controller(owner), direction((to - from).normalized()) {}

    // Other controllers are swept exactly, apart from this (BtCapsuleController::sweepController).
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const BtShape* shape = shapeOfObject(object);
        return ClosestConvexResultCallback::needsCollision(proxy) && !controller.skips(object) &&
               shape->owner.controller == nullptr;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        if (normal.dot(direction) > -kGrazing) return m_closestHitFraction;
        int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const BtActor& owner = shapeOfObject(result.m_hitCollisionObject)->owner;
        BtShape* shape = owner.shapeOf(result.m_hitCollisionObject, part);
        if (controller.skipsShape(shape)) return m_closestHitFraction;
        hitShape = shape;
        triangle = owner.usesCompound() ? -1 : part;
        child = owner.usesCompound() ? part : -1;
        result.m_hitNormalLocal = normal;
        return ClosestConvexResultCallback::addSingleResult(result, true);
    }

    const BtCapsuleController& controller;
    btVector3 direction;
    BtShape* hitShape = nullptr;
    int triangle = -1;
    int child = -1;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const BtCapsuleController& owner, const btCollisionObject& query) : controller(owner), self(query) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) &&
               !controller.skips(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper* wrap1, int, int) override {
        btScalar penetration = -point.getDistance();
        if (penetration <= depth) return 0;
        bool selfFirst = wrap0->getCollisionObject() == &self;
        const btCollisionObjectWrapper* other = selfFirst ? wrap1 : wrap0;
        const BtActor& owner = shapeOfObject(other->getCollisionObject())->owner;
        const BtShape* shape = owner.shapeOf(other->getCollisionObject(), other->m_index);
        // A body the controller shoves is kept out by the controller's actor in the simulation: it
        // never pushes the controller away.
        if (controller.skipsShape(shape) || controller.shoves(shape)) return 0;
        // Other controllers only block sweeps: one pressing against this capsule must not shove it away.
        if (owner.controller != nullptr) return 0;
        depth = penetration;
        outward = selfFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        return 0;
    }

    const BtCapsuleController& controller;
    const btCollisionObject& self;
    btScalar depth = 0;
    btVector3 outward{0, 0, 0};
};

// Finds walls ahead of a shoved body: anything but the body itself and the controller that shoves
// it (other controllers' actors stop it too).
struct ShoveBlockCallback : btCollisionWorld::ClosestConvexResultCallback {
    ShoveBlockCallback(const btCollisionObject& shoved, const BtCapsuleController& shover, const btVector3& from,
                       const btVector3& to, const btVector3& upAxis)
        : ClosestConvexResultCallback(from, to), body(shoved), controller(shover), direction((to - from).normalized()),
          up(upAxis) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &body || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
        const BtShape* shape = shapeOfObject(object);
        return shape != nullptr && shape->owner.controller != &controller && !shape->owner.releasePending;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        // What it touches behind or beside it, and the ground it slides over, do not block it.
        if (normal.dot(direction) > -kGrazing || normal.dot(up) > kShoveGround) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const btCollisionObject& body;
    const BtCapsuleController& controller;
    btVector3 direction, up;
};

// The closest points of the segments p1-q1 and p2-q2.
void closestPoints(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2, btVector3& c1,
                   btVector3& c2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r), tiny = 1e-12f;
    btScalar s = 0, t = 0;
    if (a <= tiny) {
        t = e <= tiny ? 0 : btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= tiny) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denominator = a * e - b * b;
            s = denominator > tiny ? btClamped((b * f - c * e) / denominator, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

std::unique_ptr<btConvexShape> capsuleAlong(int axis, btScalar radius, btScalar height) {
    if (axis == NX_X) return std::make_unique<btCapsuleShapeX>(radius, height);
    if (axis == NX_Z) return std::make_unique<btCapsuleShapeZ>(radius, height);
    return std::make_unique<btCapsuleShape>(radius, height);
}

} // namespace

BtCapsuleController::BtCapsuleController(BtScene& owner, const NxCapsuleControllerDesc& desc)
    : scene(owner), up(0, 0, 0), radius(desc.radius), height(desc.height), skin(desc.skinWidth),
      stepOffset(desc.stepOffset), slopeLimit(desc.slopeLimit), callback(desc.callback), userData(desc.userData),
      interaction(desc.interactionFlag), climbingMode(desc.climbingMode), position(toBt(desc.position)),
      filteredUp(0), sweepShape(capsuleAlong(desc.upDirection, desc.radius + desc.skinWidth, desc.height)) {
    up[desc.upDirection] = 1;
    filteredUp = position.dot(up);
    queryObject.setCollisionShape(sweepShape.get());
    // Room for what one move meets, so that moves allocate nothing once the game runs.
    reported.reserve(kReportRoom);
    reportedControllers.reserve(kReportRoom);
    pushed.reserve(kReportRoom);

    // The actor: a kinematic capsule whose local y axis (the capsule's) is turned onto the up axis.
    NxCapsuleShapeDesc capsule;
    capsule.radius = radius * kActorShrink;
    capsule.height = height;
    if (desc.upDirection == NX_Z) {
        capsule.localPose.M.m[1][1] = 0; capsule.localPose.M.m[1][2] = -1;
        capsule.localPose.M.m[2][1] = 1; capsule.localPose.M.m[2][2] = 0;
    } else if (desc.upDirection == NX_X) {
        capsule.localPose.M.m[0][0] = 0; capsule.localPose.M.m[0][1] = 1;
        capsule.localPose.M.m[1][0] = -1; capsule.localPose.M.m[1][1] = 0;
    }
    NxBodyDesc body;
    body.flags = NX_BF_KINEMATIC;
    NxActorDesc actorDesc;
    actorDesc.shapes.pushBack(&capsule);
    actorDesc.body = &body;
    actorDesc.density = 1;
    actorDesc.globalPose.t = toNx(position);
    actor = static_cast<BtActor*>(scene.createActor(actorDesc));
    if (actor) {
        actor->controller = this;
        scene.controllers.push_back(this);
    }
    publish(1);
}

BtCapsuleController::~BtCapsuleController() {
    scene.controllers.erase(std::remove(scene.controllers.begin(), scene.controllers.end(), this), scene.controllers.end());
    if (actor) {
        actor->controller = nullptr;
        scene.releaseActor(*actor);
    }
}

NxActor* BtCapsuleController::getActor() const { return actor; }

void BtCapsuleController::setLeader(NxController* controller) {
    leader = dynamic_cast<const BtCapsuleController*>(controller);
}

bool BtCapsuleController::skipsShape(const BtShape* shape) const {
    if (shape == nullptr || shape->owner.releasePending) return true;
    if (shape->owner.controller != nullptr) {
        if (shape->owner.controller == this || shape->owner.controller->leader == this) return true;
        return interaction == NXIF_INTERACTION_EXCLUDE || shape->owner.controller->interaction == NXIF_INTERACTION_EXCLUDE;
    }
    return (activeGroups & (1u << (shape->group & 31))) == 0 && !shoves(shape);
}

bool BtCapsuleController::shoves(const BtShape* shape) const {
    return shape->owner.isDynamic() && shape->owner.controller == nullptr &&
           (activeGroups & (1u << (shape->group & 31))) == 0 &&
           scene.groupsCollide(actor->shapes[0]->group, shape->group);
}

bool BtCapsuleController::skips(const btCollisionObject* object) const {
    const BtShape* shape = shapeOfObject(object);
    if (shape == nullptr) return true;
    if (!shape->owner.usesCompound()) return skipsShape(shape);
    // A compound body is skipped only when all its shapes are; the hit itself picks the shape.
    return std::all_of(shape->owner.shapes.begin(), shape->owner.shapes.end(),
                       [&](const auto& each) { return skipsShape(each.get()); });
}

BtCapsuleController::Hit BtCapsuleController::sweep(const btVector3& from, const btVector3& to) const {
    Hit hit;
    for (const BtCapsuleController* other : scene.controllers) {
        if (other == this || skipsShape(other->actor->shapes[0].get())) continue;
        Hit touched = sweepController(*other, from, to - from);
        if (touched.hit && (!hit.hit || touched.fraction < hit.fraction)) hit = touched;
    }
    SweepCallback result(*this, from, to);
    btTransform start(btMatrix3x3::getIdentity(), from), end(btMatrix3x3::getIdentity(), to);
    scene.world.convexSweepTest(sweepShape.get(), start, end, result);
    if (!result.hasHit() || result.hitShape == nullptr || (hit.hit && hit.fraction <= result.m_closestHitFraction))
        return hit;
    hit.hit = true;
    hit.fraction = result.m_closestHitFraction;
    hit.normal = result.m_hitNormalWorld.normalized();
    hit.point = result.m_hitPointWorld;
    hit.shape = result.hitShape;
    const btCollisionObject& object = *result.m_hitCollisionObject;
    btTransform shapeWorld = object.getWorldTransform();
    if (result.child >= 0) shapeWorld = shapeWorld * hit.shape->owner.compound->getChildTransform(result.child);
    hit.faceNormal = hit.shape->faceNormal(object, shapeWorld, result.triangle, hit.point, hit.normal);
    return hit;
}

// Bullet's sweep cannot be trusted against a capsule it starts touching or inside (it reports
// nothing, and the controller passes through, or a normal pointing anywhere), nor for small capsules
// gliding past each other. Between two capsules the distance is exact, and as it is convex along the
// motion, advancing by the gap over the closing speed never passes the contact.
BtCapsuleController::Hit BtCapsuleController::sweepController(const BtCapsuleController& other, const btVector3& from,
                                                              const btVector3& motion) const {
    Hit hit;
    const btScalar length = motion.length();
    const btVector3 otherCentre = other.actor->pose().getOrigin();
    const btVector3 otherHalf = other.up * (other.height / 2), half = up * (height / 2);
    const btScalar reach = radius + skin + other.radius * kActorShrink;
    btScalar t = 0;
    for (int iteration = 0; iteration < kSweepIterations; ++iteration) {
        const btVector3 centre = from + motion * t;
        btVector3 mine, theirs;
        closestPoints(centre - half, centre + half, otherCentre - otherHalf, otherCentre + otherHalf, mine, theirs);
        btVector3 between = mine - theirs;
        btScalar axes = between.length();
        if (axes < 1e-6f) return hit; // the axes cross: nothing tells which way is out, so let it go
        const btVector3 normal = between / axes;
        const btScalar gap = axes - reach, closing = -normal.dot(motion);
        const bool touching = t == 0 ? gap <= kTouching : gap <= kSweepTolerance;
        if (touching || iteration + 1 == kSweepIterations) {
            // Touched while the motion runs along it or leaves it: not an obstacle.
            if (closing < kGrazing * length) return hit;
            hit.hit = true;
            hit.fraction = t;
            hit.normal = hit.faceNormal = normal;
            hit.point = theirs + normal * (other.radius * kActorShrink);
            hit.shape = other.actor->shapes[0].get();
            return hit;
        }
        if (closing <= 0) return hit;
        t += gap / closing;
        if (t >= 1) return hit;
    }
    return hit;
}

btScalar BtCapsuleController::backedOff(btScalar fraction, btScalar length) const {
    return std::max<btScalar>(0, fraction - kContactOffset / length);
}

bool BtCapsuleController::onEdge(const Hit& hit) { return hit.normal.dot(hit.faceNormal) < kFaceContact; }

btScalar BtCapsuleController::feet() const { return position.dot(up) - height / 2 - radius; }

void BtCapsuleController::recover() {
    for (int iteration = 0; iteration < kRecoveryIterations; ++iteration) {
        queryObject.setWorldTransform(btTransform(btMatrix3x3::getIdentity(), position));
        PenetrationCallback contacts(*this, queryObject);
        scene.world.contactTest(&queryObject, contacts);
        if (contacts.depth <= 0) return;
        position += contacts.outward * (contacts.depth + kContactOffset);
    }
}

BtCapsuleController::Answer BtCapsuleController::report(const Hit& hit, const btVector3& motion) {
    BtActor& owner = hit.shape->owner;
    if (owner.controller != nullptr) {
        if (std::find(reportedControllers.begin(), reportedControllers.end(), owner.controller) == reportedControllers.end()) {
            reportedControllers.push_back(owner.controller);
            if (callback) {
                NxControllersHit record;
                record.controller = this;
                record.other = owner.controller;
                callback->onControllerHit(record);
            }
        }
        return owner.releasePending ? Answer::Released : Answer::Block;
    }
    // Outside the active groups: no obstacle to report, only something in the way.
    if (shoves(hit.shape)) return Answer::Push;
    auto earlier = std::find_if(reported.begin(), reported.end(), [&](const auto& each) { return each.first == hit.shape; });
    if (earlier != reported.end()) return earlier->second;
    Answer answer = Answer::Block;
    if (callback) {
        NxControllerShapeHit record;
        record.controller = this;
        record.shape = hit.shape;
        record.worldPos = NxExtendedVec3(hit.point.x(), hit.point.y(), hit.point.z());
        record.worldNormal = toNx(hit.normal);
        record.dir = toNx(motion.normalized());
        record.length = motion.length();
        if (callback->onShapeHit(record) == NX_ACTION_PUSH) answer = Answer::Push;
    }
    if (owner.releasePending) answer = Answer::Released;
    reported.emplace_back(hit.shape, answer);
    return answer;
}

bool BtCapsuleController::shove(const Hit& hit, const btVector3& rest) {
    BtActor& target = hit.shape->owner;
    if (!target.isDynamic() || std::find(pushed.begin(), pushed.end(), &target) != pushed.end()) return false;
    pushed.push_back(&target);
    // Along the contact normal, level: a body shoved at an angle moves off the way and the controller
    // slides along it.
    btVector3 direction = -(hit.normal - up * hit.normal.dot(up));
    if (direction.length() < kGrazing) return false;
    direction.normalize();
    const btScalar wanted = rest.dot(direction);
    if (wanted <= shortest) return false;
    const btScalar distance = std::min(wanted, roomAhead(target, direction, wanted + kShoveClearance) - kShoveClearance);
    if (distance <= shortest) return false;
    btTransform moved = target.pose();
    moved.setOrigin(moved.getOrigin() + direction * distance);
    target.setPose(moved);
    // The sweeps of this move meet it where it is now.
    scene.world.updateSingleAabb(target.body.get());
    return true;
}

void BtCapsuleController::shoveAhead(const btVector3& side) {
    const btScalar length = side.length();
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        Hit hit = sweep(position, position + side);
        if (!hit.hit || !hit.shape->owner.isDynamic() || hit.shape->owner.controller != nullptr) return;
        Answer answer = report(hit, side);
        if (answer == Answer::Released) continue;
        if (answer != Answer::Push || !shove(hit, side * (1 - backedOff(hit.fraction, length)))) return;
    }
}

btScalar BtCapsuleController::roomAhead(const BtActor& target, const btVector3& direction, btScalar reach) const {
    const btRigidBody& body = *target.body;
    btScalar room = reach;
    auto measure = [&](const btCollisionShape* shape, const btTransform& from) {
        if (!shape->isConvex()) return;
        btTransform to = from;
        to.setOrigin(from.getOrigin() + direction * reach);
        ShoveBlockCallback ahead(body, *this, from.getOrigin(), to.getOrigin(), up);
        scene.world.convexSweepTest(static_cast<const btConvexShape*>(shape), from, to, ahead);
        if (ahead.hasHit()) room = std::min(room, ahead.m_closestHitFraction * reach);
    };
    if (target.compound) {
        for (int i = 0; i < target.compound->getNumChildShapes(); ++i)
            measure(target.compound->getChildShape(i), body.getWorldTransform() * target.compound->getChildTransform(i));
    } else {
        measure(body.getCollisionShape(), body.getWorldTransform());
    }
    return room;
}

btScalar BtCapsuleController::moveVertical(btScalar distance, NxU32& flags, btScalar highestFoothold,
                                           bool& landedUnwalkable) {
    const bool stepping = highestFoothold < BT_LARGE_FLOAT;
    btVector3 motion = up * distance;
    btScalar moved = 0;
    for (int iteration = 0; iteration < kMaxIterations && motion.length() > shortest; ++iteration) {
        Hit hit = sweep(position, position + motion);
        if (!hit.hit) {
            position += motion;
            moved += motion.dot(up);
            break;
        }
        btVector3 travelled = motion * backedOff(hit.fraction, motion.length());
        position += travelled;
        moved += travelled.dot(up);
        btVector3 rest = motion - travelled;
        if (report(hit, motion) == Answer::Released) {
            motion = rest;
            continue;
        }
        if (distance > 0) {
            flags |= NXCC_COLLISION_UP;
            break;
        }
        flags |= NXCC_COLLISION_DOWN;
        // The rim of a ledge carries the controller even when the face Bullet names is its side;
        // nothing higher than a step above the feet does.
        bool foothold = walkable(hit.faceNormal) || (onEdge(hit) && walkable(hit.normal));
        if (foothold && hit.point.dot(up) <= highestFoothold) {
            grounded = true;
            break;
        }
        if (stepping) {
            landedUnwalkable = true;
            break;
        }
        // Too steep to stand on: slide down along it.
        motion = rest - hit.normal * rest.dot(hit.normal);
        if (motion.dot(up) >= 0) break;
    }
    return moved;
}

void BtCapsuleController::slideSideways(const btVector3& wanted, btScalar feetBeforeLift, NxU32& flags) {
    btVector3 motion = wanted;
    btVector3 planes[3];
    int planeCount = 0;
    for (int iteration = 0; iteration < kMaxIterations && motion.length() > shortest; ++iteration) {
        Hit hit = sweep(position, position + motion);
        if (!hit.hit) {
            position += motion;
            return;
        }
        btVector3 travelled = motion * backedOff(hit.fraction, motion.length());
        position += travelled;
        btVector3 rest = motion - travelled;
        Answer answer = report(hit, motion);
        if (answer == Answer::Released || (answer == Answer::Push && shove(hit, rest))) {
            motion = rest;
            continue;
        }
        btVector3 normal = hit.normal;
        // Too steep a face, or an edge higher than a step, is a vertical wall.
        bool edgeAboveStep = onEdge(hit) && hit.point.dot(up) - feetBeforeLift > stepOffset + kEdgeTolerance;
        if (!walkable(hit.faceNormal) || edgeAboveStep) {
            flags |= NXCC_COLLISION_SIDES;
            normal -= up * normal.dot(up);
            if (normal.length() < 1e-4f) return;
            normal.normalize();
        }
        if (planeCount == 3) return;
        planes[planeCount++] = normal;
        // Slide along the new plane; where that runs into an earlier one, along their crease.
        motion = rest - normal * rest.dot(normal);
        for (int i = 0; i + 1 < planeCount; ++i) {
            if (motion.dot(planes[i]) >= -1e-6f) continue;
            btVector3 crease = normal.cross(planes[i]);
            if (crease.length() < 1e-4f) {
                motion -= planes[i] * motion.dot(planes[i]);
            } else {
                crease.normalize();
                motion = crease * crease.dot(rest);
            }
            for (int j = 0; j + 1 < planeCount; ++j)
                if (j != i && motion.dot(planes[j]) < -1e-6f) return;
        }
        // Never back against the wanted direction: that is what makes controllers jitter in corners.
        if (motion.dot(wanted) <= 0) return;
    }
}

NxU32 BtCapsuleController::moveOnce(const btVector3& side, btScalar upPart, btScalar lift, bool& landedUnwalkable) {
    NxU32 flags = 0;
    bool ignored = false;
    btScalar feetBefore = feet();
    btScalar rise = lift + std::max<btScalar>(upPart, 0);
    btScalar risen = rise > 0 ? moveVertical(rise, flags, BT_LARGE_FLOAT, ignored) : 0;
    btScalar liftDone = std::min(std::max<btScalar>(risen, 0), lift);
    if (side.length() > shortest) slideSideways(side, feetBefore, flags);
    btScalar fall = liftDone + std::max<btScalar>(-upPart, 0);
    grounded = false;
    btScalar highestFoothold = lift > 0 ? feetBefore + stepOffset + kEdgeTolerance : BT_LARGE_FLOAT;
    if (fall > 0) moveVertical(-fall, flags, highestFoothold, landedUnwalkable);
    return flags;
}

void BtCapsuleController::move(const NxVec3& displacement, NxU32 groups, NxF32 minDistance, NxU32& collisionFlags,
                               NxF32 sharpness, const NxGroupsMask*) {
    collisionFlags = 0;
    btVector3 motion = toBt(displacement);
    if (motion.length() < minDistance || motion.fuzzyZero()) return;
    scene.beginMove();
    activeGroups = groups;
    shortest = std::max<btScalar>(minDistance, 1e-6f);
    reported.clear();
    reportedControllers.clear();
    pushed.clear();
    if (!collisionEnabled) {
        position += motion;
    } else {
        recover();
        btScalar upPart = motion.dot(up);
        btVector3 side = motion - up * upPart;
        btScalar lift = (side.length() > shortest && grounded) ? stepOffset : 0;
        btVector3 start = position;
        if (side.length() > shortest) shoveAhead(side);
        bool landedUnwalkable = false;
        collisionFlags = moveOnce(side, upPart, lift, landedUnwalkable);
        if (landedUnwalkable) {
            // The step led somewhere the controller cannot stand: walk again without stepping.
            position = start;
            collisionFlags = moveOnce(side, upPart, 0, landedUnwalkable);
        }
        recover();
    }
    publish(sharpness);
    scene.endMove();
}

bool BtCapsuleController::setPosition(const NxExtendedVec3& newPosition) {
    position = toBt(newPosition);
    filteredUp = position.dot(up);
    publish(1);
    return true;
}

void BtCapsuleController::publish(btScalar sharpness) {
    btScalar rawUp = position.dot(up);
    filteredUp += (rawUp - filteredUp) * sharpness;
    btVector3 shown = position + up * (filteredUp - rawUp);
    rawPosition = NxExtendedVec3(position.x(), position.y(), position.z());
    filteredPosition = NxExtendedVec3(shown.x(), shown.y(), shown.z());
    if (actor) actor->setPose(btTransform(btMatrix3x3::getIdentity(), shown));
}

} // namespace vex::nx
