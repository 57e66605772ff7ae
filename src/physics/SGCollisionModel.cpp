#include "physics/SGCollisionModel.h"

#include "base/Log.h"
#include "hud/MealCue.h"
#include "physics/MealRule.h"
#include "physics/SGActor.h"
#include "scenegraph/SGModel.h"

#include <optional>

namespace vex::scenegraph {

SGCollisionModel::SGCollisionModel(SGMesh* mesh, int kindCode)
    : CollisionNode(*mesh, kindCode, mesh->getModel()->geometry, mesh->getModel()) {}

SGCollisionModel::~SGCollisionModel() = default;

void SGCollisionModel::init() {
    SGModel* model = getModel();
    model->prepare();
    model->upload();
    makeBody();
}

void SGCollisionModel::draw(const DrawContext& context) {
    if (isDisabled()) return;
    // Only meals say whether they can be eaten; everything else keeps the cue of the group around it.
    std::optional<hud::MealCue::Scope> cue;
    if (getKind() == kEatableBody) cue.emplace(edibleNow());
    SGMesh::draw(context);
}

bool SGCollisionModel::edibleNow() const {
    if (getKind() != kEatableBody || isDisabled()) return false;
    if (getSize() == MealRule::kGoalSize) return MealRule::instance().mealsLeft() <= 0;
    return SGActor::instance().canEatBody(getSize());
}

void SGCollisionModel::drawGeometry(const DrawContext& context) {
    if (isDisabled()) return;
    // Ground and invisible walls stay where the level puts them; every other kind moves with the physics.
    if (getKind() == kGround || getKind() == kInvisible || context.movingCasters) {
        SGMesh::drawGeometry(context);
        return;
    }
    DrawContext moving = context;
    moving.movingCasters = true;
    SGMesh::drawGeometry(moving);
}

void SGCollisionModel::printType() { logDebug("SG_CollisionModel\n"); }

} // namespace vex::scenegraph
