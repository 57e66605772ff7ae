// Collide-and-slide capsule controller on Bullet's sweep and contact queries: penetration recovery,
// an up pass (step offset), a sliding side pass, a down pass, hit reports and pushes.
#pragma once

#include "nx/NxController.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <LinearMath/btVector3.h>

#include <memory>
#include <vector>

namespace vex::nx {

class BtActor;
class BtScene;
class BtShape;

class BtCapsuleController : public NxCapsuleController {
public:
    BtCapsuleController(BtScene& scene, const NxCapsuleControllerDesc& desc);
    ~BtCapsuleController() override;
    // False when the controller's own actor could not be made.
    bool valid() const { return actor != nullptr; }

    void move(const NxVec3& displacement, NxU32 activeGroups, NxF32 minDistance, NxU32& collisionFlags,
              NxF32 sharpness, const NxGroupsMask* groupsMask) override;
    bool setPosition(const NxExtendedVec3& position) override;
    const NxExtendedVec3& getPosition() const override { return rawPosition; }
    const NxExtendedVec3& getFilteredPosition() const override { return filteredPosition; }
    NxActor* getActor() const override;
    void setStepOffset(NxF32 offset) override { stepOffset = offset; }
    NxF32 getStepOffset() const override { return stepOffset; }
    void setCollision(bool enabled) override { collisionEnabled = enabled; }
    void setInteraction(NxCCTInteractionFlag flag) override { interaction = flag; }
    NxCCTInteractionFlag getInteraction() const override { return interaction; }
    void setLeader(NxController* controller) override;
    bool trails(const NxController& controller) const { return leader == &controller; }
    void reportSceneChanged() override { grounded = false; }
    void* getUserData() const override { return userData; }
    NxControllerType getType() const override { return NX_CONTROLLER_CAPSULE; }
    NxF32 getRadius() const override { return radius; }
    NxF32 getHeight() const override { return height; }
    NxCapsuleClimbingMode getClimbingMode() const override { return climbingMode; }

    // Whether a query of this controller skips the object (its own actor, released actors, shapes
    // outside the active groups, controllers that do not interact).
    bool skips(const btCollisionObject* object) const;
    bool skipsShape(const BtShape* shape) const;

    struct Hit {
        bool hit = false;
        btScalar fraction = 1;
        btVector3 normal{0, 0, 1};     // contact normal, facing the controller
        btVector3 faceNormal{0, 0, 1}; // the obstacle's face there
        btVector3 point{0, 0, 0};
        BtShape* shape = nullptr;
    };

private:
    Hit sweep(const btVector3& from, const btVector3& to) const;
    // The first contact of this capsule, moving from `from` by `motion`, with the other controller's actor.
    Hit sweepController(const BtCapsuleController& other, const btVector3& from, const btVector3& motion) const;
    void recover();
    NxU32 moveOnce(const btVector3& side, btScalar upPart, btScalar lift, bool& landedUnwalkable);
    // Moves along up by distance (negative: down); answers the distance moved. A step's down pass
    // passes the highest contact it may stand on and stops at anything else (landedUnwalkable).
    btScalar moveVertical(btScalar distance, NxU32& flags, btScalar highestFoothold, bool& landedUnwalkable);
    void slideSideways(const btVector3& motion, btScalar feetBeforeLift, NxU32& flags);
    btScalar backedOff(btScalar fraction, btScalar length) const;
    // Reports the hit once per shape per move; true when the obstacle left the scene in the report.
    bool report(const Hit& hit, const btVector3& motion);
    void push(BtActor& body, const btVector3& motion);
    static bool onEdge(const Hit& hit);
    bool walkable(const btVector3& normal) const { return slopeLimit <= 0 || normal.dot(up) >= slopeLimit; }
    btScalar feet() const;
    void publish(btScalar sharpness);

    BtScene& scene;
    btVector3 up;
    btScalar radius, height, skin, stepOffset, slopeLimit;
    NxUserControllerHitReport* callback;
    void* userData;
    NxCCTInteractionFlag interaction;
    const BtCapsuleController* leader = nullptr;
    NxCapsuleClimbingMode climbingMode;
    bool collisionEnabled = true;
    btVector3 position;      // raw centre, used for collision
    btScalar filteredUp;     // smoothed up coordinate
    NxExtendedVec3 rawPosition, filteredPosition;
    std::unique_ptr<btConvexShape> sweepShape; // the capsule grown by the skin width
    btCollisionObject queryObject;
    BtActor* actor = nullptr;
    bool grounded = false; // the last move ended on walkable ground: steps may be climbed
    NxU32 activeGroups = 0xFFFFFFFF;
    btScalar shortest = 1e-6f; // remaining motion below this ends a pass
    std::vector<const BtShape*> reported;
    std::vector<const BtCapsuleController*> reportedControllers;
    std::vector<const BtActor*> pushed;
};

} // namespace vex::nx
