// The body's hit report: pushes loose bodies, eats eatable bodies smaller than the creature, refuses
// the others with a message, and shows the win screen when the goal is touched after the last meal.
#pragma once

#include "nx/NxUserControllerHitReport.h"

#include <functional>

namespace vex { class LevelState; }

namespace vex::scenegraph {

class ControllerFloorHit : public NxUserControllerHitReport {
public:
    ~ControllerFloorHit() override = default;

    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override;
    // Controllers pass each other without any action.
    NxControllerAction onControllerHit(const NxControllersHit& hit) override;

    // The goal object is the eatable body whose size is exactly this.
    static constexpr float kGoalSize = 2.0f;
    // Called when the goal is touched after the last meal, once the menu frames are requested; the game
    // manager points it at the win screen (the physics sits below the directors and cannot call them).
    static inline std::function<void()> onGoalReached;
    // The level whose meals are counted and whose menu the goal requests; the game manager points it at
    // its level state (none: meals are eaten but counted nowhere, and the goal does nothing).
    static inline LevelState* level = nullptr;
};

} // namespace vex::scenegraph
