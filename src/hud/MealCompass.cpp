#include "hud/MealCompass.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace vex::hud {

float MealCompass::reach(glm::vec2 way, glm::vec2 facing) {
    const float distance = glm::length(way);
    if (distance <= 0.0f || glm::length(facing) <= 0.0f) return distance;
    const float ahead = glm::dot(way / distance, glm::normalize(facing));
    return distance * (2.0f - ahead);
}

std::optional<MealCompass::Target> MealCompass::choose(glm::vec3 creature, glm::vec2 facing,
                                                       const std::vector<Meal>& meals,
                                                       std::optional<glm::vec3> goal, bool countReached) {
    if (countReached && goal) return Target{*goal, true};
    std::optional<Target> nearest;
    float nearestReach = 0.0f;
    for (const Meal& meal : meals) {
        if (!meal.edibleNow) continue;
        const float counted = reach(glm::vec2(meal.place) - glm::vec2(creature), facing);
        if (!nearest || counted < nearestReach) {
            nearest = Target{meal.place, false};
            nearestReach = counted;
        }
    }
    return nearest;
}

} // namespace vex::hud
