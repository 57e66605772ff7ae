// What the player sees and hears of a meal: the "eating" and "growing" sounds, the HUD's pop and
// growth moment, the refusal text, and the win screen once the goal is touched after the last meal.
#pragma once

#include "physics/MealOutlet.h"

namespace vex { class LevelState; }

namespace vex::game {

class MealEffects : public scenegraph::MealOutlet {
public:
    // The win asks the level state for the menu.
    explicit MealEffects(LevelState& level) : level(level) {}

    void mealEvent(const scenegraph::MealEvent& event) override;

private:
    LevelState& level;
};

} // namespace vex::game
