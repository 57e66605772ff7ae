#include "physics/Creature.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace vex::scenegraph {

bool Creature::steer(float degrees) {
    float turned = heading + degrees;
    // Truncated, then the remainder with the dividend's sign: how far the turn leads from the last step.
    int away = static_cast<int>(lastMoveHeading - turned + 360.0f) % 360;
    if (away > 60 && 360 - away > 60) return false;
    heading = turned;
    while (heading >= 180.0f) heading -= 360.0f;
    while (heading < -180.0f) heading += 360.0f;
    return true;
}

glm::vec3 Creature::step(float distance) {
    lastMoveHeading = heading;
    return stepVector(heading, distance);
}

int Creature::addGrowth(float amount) {
    growthPoints = amount * 0.3f + growthPoints;
    int steps = static_cast<int>(growthPoints * 0.5f);
    if (steps >= 1) growthPoints = 0.0f; // what is left over goes with the step
    return steps;
}

bool Creature::reaches(float value, glm::vec3 meal, glm::vec3 body) const {
    if (!canEatGroup(value)) return false;
    // Only the horizontal distance counts: a creature below or above a hanging meal still reaches it.
    float distance = std::hypot(meal.x - body.x, meal.y - body.y);
    return (size + value) * 0.6f >= distance;
}

int Creature::mealsToGrow() const {
    // Counted by eating on a copy, so the float sums come out exactly as they will when the meals come.
    Creature ahead = *this;
    int meals = 1;
    while (ahead.addGrowth(kBodyMeal) == 0) ++meals;
    return meals;
}

float Creature::growthShare() const { return growthPoints * 0.5f; }

float Creature::growthFactor(int steps) { return static_cast<float>(steps) * 0.15f + 1.0f; }

glm::vec3 Creature::stepVector(float heading, float distance) {
    float a = heading * 3.14159f / 180.0f;
    return {-std::sin(a) * distance, std::cos(a) * distance, 0.0f};
}

glm::vec3 Creature::cameraEye(glm::vec3 body, float heading, float size) {
    glm::mat3 rotation(glm::rotate(glm::mat4(1.0f), glm::radians(-heading), glm::vec3(0.0f, 0.0f, 1.0f)));
    glm::vec3 offset(0.0f, 0.1f * size + 0.35f, -0.15f * size - 0.25f);
    return body - offset * rotation; // the offset as a row vector: behind the body and above it
}

glm::vec3 Creature::cameraCentre(glm::vec3 body, float size, float lookY) {
    return body + glm::vec3(0.0f, 0.0f, 1.0f + size + lookY);
}

float Creature::lookAhead(float size) {
    // The camera looks at its centre over the body; tilted this far down it shows the meadow ahead up
    // to the horizon, with a band of sky above it.
    constexpr float kDownwardSlope = 0.0437f; // tan(2.5 degrees)
    const glm::vec3 eye = cameraEye(glm::vec3(0.0f), 0.0f, size);
    const glm::vec3 centre = cameraCentre(glm::vec3(0.0f), size, 0.0f);
    const float reach = glm::length(glm::vec2(centre - eye));
    return eye.z - centre.z - kDownwardSlope * reach;
}

} // namespace vex::scenegraph
