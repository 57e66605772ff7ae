// The player's creature in numbers: its heading and size, how it steers and grows, where the camera
// follows it and what it is close enough to eat. SGActor applies these rules to its nodes, the
// controllers, the camera and the sounds.
#pragma once

#include <glm/vec3.hpp>

namespace vex::scenegraph {

class Creature {
public:
    // Turns the heading by the given degrees, kept in [-180, 180), unless that leads more than 60
    // degrees away from the heading of the last step; false when refused (nothing changes).
    bool steer(float degrees);
    // The displacement of a step of the given length along the heading, which becomes the heading of
    // the last step.
    glm::vec3 step(float distance);
    // Adds the growth points of a meal of the given amount; every 2 points make one growth step. Returns
    // the steps made: with none the points stay, otherwise the points left over are dropped.
    int addGrowth(float amount);
    // Whether a meal of the given value at `meal` is eaten by the creature with its body at `body`: the
    // creature is at least as big and close enough in the horizontal plane (height does not count).
    bool reaches(float value, glm::vec3 meal, glm::vec3 body) const;
    // Whether touching a body of the given size eats it: the creature must be strictly bigger.
    bool canEatBody(float mealSize) const { return size > mealSize; }
    // Whether a group of the given value is eaten on coming close: the creature must be at least as big.
    bool canEatGroup(float value) const { return value <= size; }
    // How many more bodies (each a meal of kBodyMeal) make the next growth step, from the points so far.
    int mealsToGrow() const;
    // How far the points so far are towards the next growth step, 0..1.
    float growthShare() const;

    // The growth amount of an eaten body.
    static constexpr float kBodyMeal = 1.1f;

    // The size factor of that many growth steps taken at once: 15 % each.
    static float growthFactor(int steps);
    // The displacement of a step of the given length at the heading (degrees; 0 is +y, 90 is -x).
    static glm::vec3 stepVector(float heading, float distance);
    // Where the camera sits and looks, for a body at the given position.
    static glm::vec3 cameraEye(glm::vec3 body, float heading, float size);
    static glm::vec3 cameraCentre(glm::vec3 body, float size, float lookY);
    // The look input that aims the camera of a creature of the given size just below the horizon, ahead
    // over the meadow (-0.85 at the starting size 0.1).
    static float lookAhead(float size);

    float heading = 0.0f;
    float size = 0.1f;
    float lastMoveHeading = 0.0f;
    float lookX = 0.0f;
    float lookY = 0.0f;
    float growthPoints = 0.0f;
};

} // namespace vex::scenegraph
