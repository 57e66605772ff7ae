// What a character controller reports while it moves, and how the game answers.
#pragma once

#include "nx/NxTypes.h"

class NxController;
class NxShape;

enum NxControllerAction { NX_ACTION_NONE = 0, NX_ACTION_PUSH = 1 };

struct NxControllerShapeHit {
    NxController* controller = nullptr;
    NxShape* shape = nullptr;
    NxExtendedVec3 worldPos; // contact point on the obstacle
    NxVec3 worldNormal;      // unit, facing the controller
    NxU32 id = 0;
    NxVec3 dir;              // unit motion direction
    NxF32 length = 0;        // motion length
};

struct NxControllersHit {
    NxController* controller = nullptr;
    NxController* other = nullptr;
};

class NxUserControllerHitReport {
public:
    virtual ~NxUserControllerHitReport() = default;
    // NX_ACTION_PUSH on a dynamic body pushes it along the horizontal motion.
    virtual NxControllerAction onShapeHit(const NxControllerShapeHit& hit) = 0;
    virtual NxControllerAction onControllerHit(const NxControllersHit& hit) = 0;
};
