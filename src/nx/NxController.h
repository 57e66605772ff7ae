// Capsule character controllers: collide-and-slide movement with steps, slopes and hit reports.
#pragma once

#include "nx/NxTypes.h"
#include "nx/NxUserAllocator.h"
#include "nx/NxUserControllerHitReport.h"

class NxActor;
class NxScene;

enum NxControllerFlag { NXCC_COLLISION_SIDES = 1, NXCC_COLLISION_UP = 2, NXCC_COLLISION_DOWN = 4 };

enum NxCCTInteractionFlag { NXIF_INTERACTION_INCLUDE = 0, NXIF_INTERACTION_EXCLUDE = 1, NXIF_INTERACTION_USE_FILTER = 2 };

enum NxCapsuleClimbingMode { CLIMB_EASY = 0, CLIMB_CONSTRAINED = 1 };

enum NxControllerType { NX_CONTROLLER_CAPSULE = 1 };

struct NxGroupsMask {
    NxU32 bits0 = 0, bits1 = 0, bits2 = 0, bits3 = 0;
};

class NxCapsuleControllerDesc {
public:
    bool isValid() const {
        return radius > 0 && height > 0 && skinWidth >= 0 && stepOffset >= 0 && slopeLimit >= 0 && slopeLimit <= 1 &&
               upDirection <= NX_Z && std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
    }
    NxExtendedVec3 position;             // centre of the capsule
    NxHeightFieldAxis upDirection = NX_Y;
    NxF32 slopeLimit = 0.707f;           // cosine of the steepest walkable slope; 0: no limit
    NxF32 skinWidth = 0.1f;              // gap kept between capsule and obstacles
    NxF32 stepOffset = 0.5f;             // highest edge climbed without being a wall
    NxUserControllerHitReport* callback = nullptr;
    void* userData = nullptr;
    NxCCTInteractionFlag interactionFlag = NXIF_INTERACTION_INCLUDE;
    NxF32 radius = 0;
    NxF32 height = 0;                    // distance between the centres of the two spheres
    NxCapsuleClimbingMode climbingMode = CLIMB_EASY;
};

class NxController {
public:
    virtual ~NxController() = default;
    // Moves by displacement, colliding only with shapes whose group bit is set in activeGroups;
    // a move shorter than minDistance does nothing. collisionFlags receives NxControllerFlag bits.
    // sharpness smooths the exposed up coordinate (1: none).
    virtual void move(const NxVec3& displacement, NxU32 activeGroups, NxF32 minDistance, NxU32& collisionFlags,
                      NxF32 sharpness = 1.0f, const NxGroupsMask* groupsMask = nullptr) = 0;
    virtual bool setPosition(const NxExtendedVec3& position) = 0;
    // The raw centre used for collision.
    virtual const NxExtendedVec3& getPosition() const = 0;
    // The centre with the smoothed up coordinate, as the actor shows it.
    virtual const NxExtendedVec3& getFilteredPosition() const = 0;
    virtual NxActor* getActor() const = 0;
    virtual void setStepOffset(NxF32 offset) = 0;
    virtual NxF32 getStepOffset() const = 0;
    // Disabled collision moves straight through everything.
    virtual void setCollision(bool enabled) = 0;
    virtual void setInteraction(NxCCTInteractionFlag flag) = 0;
    virtual NxCCTInteractionFlag getInteraction() const = 0;
    // Makes this controller trail the leader (null: none), as a tail trails the body it belongs to:
    // the leader's moves pass through it, while its own moves are still stopped by the leader.
    virtual void setLeader(NxController* leader) = 0;
    // Forget what is known about the static geometry around the controller.
    virtual void reportSceneChanged() = 0;
    virtual void* getUserData() const = 0;
    virtual NxControllerType getType() const = 0;
};

class NxCapsuleController : public NxController {
public:
    virtual NxF32 getRadius() const = 0;
    virtual NxF32 getHeight() const = 0;
    virtual NxCapsuleClimbingMode getClimbingMode() const = 0;
};

class NxControllerManager {
public:
    virtual ~NxControllerManager() = default;
    // Null for an invalid descriptor or a scene of another SDK.
    virtual NxController* createController(NxScene* scene, const NxCapsuleControllerDesc& desc) = 0;
    virtual void releaseController(NxController& controller) = 0;
    virtual NxU32 getNbControllers() const = 0;
    virtual NxController* getController(NxU32 index) = 0;
    // Releases every controller.
    virtual void purgeControllers() = 0;
};

NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator);
void NxReleaseControllerManager(NxControllerManager* manager);
