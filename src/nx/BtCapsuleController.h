// Collide-and-slide capsule controller on Bullet's sweep and contact queries: penetration recovery,
// an up pass (step offset), a sliding side pass, a down pass, hit reports and shoves.
#pragma once

#include "nx/NxController.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <LinearMath/btVector3.h>

#include <memory>
#include <utility>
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
    // outside the active groups except the bodies it shoves, controllers that do not interact).
    bool skips(const btCollisionObject* object) const;
    bool skipsShape(const BtShape* shape) const;
    // Whether the shape is a dynamic body outside the active groups that the controller's actor
    // meets in the simulation: no obstacle to report, yet shoved aside as the actor would shove it.
    bool shoves(const BtShape* shape) const;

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
    enum class Answer { Block, Push, Released };
    // Reports the hit once per shape per move and gives the answer (the first one again for a shape
    // already reported); Released when the obstacle left the scene in the report.
    Answer report(const Hit& hit, const btVector3& motion);
    // Moves the touched body out of the way of the rest of the motion, along the contact normal, as
    // far as the motion goes into it and the room ahead of it allows; once per body per move. False
    // when it did not move: then it stops the controller like a wall.
    bool shove(const Hit& hit, const btVector3& rest);
    // Shoves the bodies the level motion meets first, before any step is tried: how far they go must
    // not depend on how high a step lifts the controller.
    void shoveAhead(const btVector3& side);
    // How far the body can move along the direction, up to reach, before it meets a wall.
    btScalar roomAhead(const BtActor& body, const btVector3& direction, btScalar reach) const;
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
    std::vector<std::pair<const BtShape*, Answer>> reported;
    std::vector<const BtCapsuleController*> reportedControllers;
    std::vector<const BtActor*> pushed;
};

} // namespace vex::nx
