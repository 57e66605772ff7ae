// What a meal does beyond the rules, for whoever shows it: the game plays the sounds, shows the refusal
// and switches to the win screen; the level simulator records the events.
#pragma once

#include <glm/vec3.hpp>

namespace vex::scenegraph {

struct MealEvent {
    enum class Kind {
        BodyEaten,   // an eatable body eaten by touch: size is its size
        GroupEaten,  // an eatable group eaten on coming close: size is its value
        Refused,     // a touch of an eatable body the creature is not bigger than (once per contact)
        Grew,        // a growth step: steps taken, size the creature's new size
        GoalReached, // the goal touched after the last meal: the level is won
    };
    Kind kind;
    float size = 0.0f;
    int steps = 0;
    glm::vec3 place{0.0f}; // where the meal was (eaten or refused ones)
};

class MealOutlet {
public:
    virtual ~MealOutlet() = default;
    virtual void mealEvent(const MealEvent& event) = 0;
};

} // namespace vex::scenegraph
