// The body's hit report: pushes loose bodies and hands every touched eatable body to the meal rule,
// which eats it, refuses it or ends the level at the goal.
#pragma once

#include "nx/NxUserControllerHitReport.h"

namespace vex::scenegraph {

class ControllerFloorHit : public NxUserControllerHitReport {
public:
    ~ControllerFloorHit() override = default;

    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override;
    // Controllers pass each other without any action.
    NxControllerAction onControllerHit(const NxControllersHit& hit) override;
};

} // namespace vex::scenegraph
