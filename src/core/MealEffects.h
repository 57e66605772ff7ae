// What the player sees and hears of a meal: the "eating" and "growing" sounds, the refusal text, and
// the win screen once the goal is touched after the last meal.
#pragma once

#include "physics/MealOutlet.h"

namespace vex::game {

class MealEffects : public scenegraph::MealOutlet {
public:
    void mealEvent(const scenegraph::MealEvent& event) override;
};

} // namespace vex::game
