#include "physics/ControllerFloorHit.h"

#include "base/LevelState.h"
#include "base/Log.h"
#include "hud/MealFeedback.h"
#include "nx/NxActor.h"
#include "nx/NxShape.h"
#include "physics/SGActor.h"
#include "physics/SGCollisionModel.h"
#include "scenegraph/SGFBO.h"
#include "sound/SoundManager.h"

#include <algorithm>

namespace vex::scenegraph {

NxControllerAction ControllerFloorHit::onShapeHit(const NxControllerShapeHit& hit) {
    if (hit.shape == nullptr) return NX_ACTION_NONE;
    NxCollisionGroup group = hit.shape->getGroup();
    if (group == SGCollisionModel::kPushedGroup) return NX_ACTION_PUSH;
    if (group != SGCollisionModel::kEatableGroup) return NX_ACTION_NONE;

    auto* meal = static_cast<SGCollisionModel*>(hit.shape->getActor().userData);
    if (meal == nullptr) return NX_ACTION_NONE;
    SGActor& creature = SGActor::instance();
    logDebug("Check eatable: %.2f > %.2f\n", creature.size, meal->getSize());
    if (meal->getSize() == kGoalSize) {
        if (level != nullptr && level->eatablesLeft <= 0) {
            level->menuRequested = true;
            if (onGoalReached) onGoalReached();
        }
        return NX_ACTION_NONE;
    }
    if (creature.canEatBody(meal->getSize())) {
        hud::MealFeedback::instance().bodyEaten(meal->centre());
        meal->eat();
        // A meal by contact sounds like one by coming close.
        sound::SoundManager::instance().play("eating", false);
        logInfo("Eating\n");
        if (level != nullptr) level->eatablesLeft = std::max(level->eatablesLeft - 1, 0);
        return NX_ACTION_NONE;
    }
    // Added on every contact while the creature keeps touching it, so it stays on screen.
    SGFBO::instance().addText("You can't eat that right now!", 0.1f, 0.05f, 1.0f, 0.0f, 0.0f, 1.0f, 40.0f);
    return NX_ACTION_NONE;
}

NxControllerAction ControllerFloorHit::onControllerHit(const NxControllersHit&) { return NX_ACTION_NONE; }

} // namespace vex::scenegraph
