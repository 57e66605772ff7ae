#include "hud/MealCompass.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace vex::hud {

std::optional<MealCompass::Target> MealCompass::choose(glm::vec3 creature, const std::vector<Meal>& meals,
                                                       std::optional<glm::vec3> goal, bool countReached) {
    if (countReached && goal) return Target{*goal, true};
    std::optional<Target> nearest;
    float nearestDistance = 0.0f;
    for (const Meal& meal : meals) {
        if (!meal.edibleNow) continue;
        const float distance = glm::distance(glm::vec2(meal.place), glm::vec2(creature));
        if (!nearest || distance < nearestDistance) {
            nearest = Target{meal.place, false};
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace vex::hud
