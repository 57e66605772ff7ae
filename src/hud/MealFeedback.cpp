#include "hud/MealFeedback.h"

#include <algorithm>

namespace vex::hud {

void MealFeedback::bodyEaten(glm::vec3 place) { live.push_back({place, PopKind::Body, 0.0f}); }

void MealFeedback::groupEaten(glm::vec3 place) {
    live.push_back({place, PopKind::Group, 0.0f});
    groupLine = kGroupLineSeconds;
}

void MealFeedback::grew() { growth = kGrowthSeconds; }

void MealFeedback::update(float seconds) {
    for (Pop& pop : live) pop.age += seconds;
    std::erase_if(live, [](const Pop& pop) { return pop.age >= kPopSeconds; });
    groupLine = std::max(groupLine - seconds, 0.0f);
    growth = std::max(growth - seconds, 0.0f);
}

} // namespace vex::hud
