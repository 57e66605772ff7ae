#include "physics/ControllerFloorHit.h"

#include "nx/NxActor.h"
#include "nx/NxShape.h"
#include "physics/CollisionBody.h"
#include "physics/MealRule.h"

namespace vex::scenegraph {

NxControllerAction ControllerFloorHit::onShapeHit(const NxControllerShapeHit& hit) {
    if (hit.shape == nullptr) return NX_ACTION_NONE;
    NxCollisionGroup group = hit.shape->getGroup();
    if (group == CollisionBody::kPushedGroup) return NX_ACTION_PUSH;
    if (group != CollisionBody::kEatableGroup) return NX_ACTION_NONE;
    if (auto* meal = static_cast<CollisionBody*>(hit.shape->getActor().userData)) MealRule::instance().touch(*meal);
    return NX_ACTION_NONE;
}

NxControllerAction ControllerFloorHit::onControllerHit(const NxControllersHit&) { return NX_ACTION_NONE; }

} // namespace vex::scenegraph
