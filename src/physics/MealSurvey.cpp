#include "physics/MealSurvey.h"

#include "physics/MealRule.h"
#include "physics/SGCollisionModel.h"
#include "physics/SGEatable.h"
#include "scenegraph/SGCamera.h"

namespace vex::scenegraph {

void MealSurvey::gather(SGObject* node) {
    bodies.clear();
    groups.clear();
    goalBody = nullptr;
    visit(node);
}

void MealSurvey::visit(SGObject* node) {
    if (node == nullptr) return;
    if (auto* camera = dynamic_cast<SGCamera*>(node)) return visit(camera->getChild());
    if (auto* body = dynamic_cast<SGCollisionModel*>(node)) {
        if (body->getKind() != SGCollisionModel::kEatableBody) return;
        if (body->getSize() == MealRule::kGoalSize) goalBody = body;
        else bodies.push_back(body);
        return;
    }
    if (auto* group = dynamic_cast<SGEatable*>(node)) groups.push_back(group);
    if (auto* group = dynamic_cast<SGGroup*>(node))
        for (SGObject* child : group->getChildren()) visit(child);
}

const std::vector<hud::MealCompass::Meal>& MealSurvey::meals() const {
    found.clear();
    for (const SGCollisionModel* body : bodies)
        if (!body->isDisabled()) found.push_back({body->centre(), body->edibleNow()});
    for (const SGEatable* group : groups)
        if (!group->isEaten()) found.push_back({group->place(), group->edibleNow()});
    return found;
}

std::optional<glm::vec3> MealSurvey::goal() const {
    if (goalBody == nullptr) return std::nullopt;
    return goalBody->centre();
}

} // namespace vex::scenegraph
