#include "physics/MealRule.h"

#include "base/Log.h"
#include "physics/CollisionBody.h"
#include "physics/SGActor.h"

#include <algorithm>

namespace vex::scenegraph {

namespace {

bool holds(const std::vector<const CollisionBody*>& bodies, const CollisionBody* body) {
    return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
}

} // namespace

void MealRule::connect(int& mealsLeft, MealOutlet* mealOutlet) {
    counter = &mealsLeft;
    outlet = mealOutlet;
}

void MealRule::disconnect(const int& mealsLeft) {
    if (counter != &mealsLeft) return;
    counter = &ownCounter;
    outlet = nullptr;
}

void MealRule::tell(const MealEvent& event) {
    if (outlet) outlet->mealEvent(event);
}

MealRule::MealRule() {
    // Room for the meals one frame touches, so that touching them allocates nothing.
    constexpr size_t kTouchRoom = 16;
    touching.reserve(kTouchRoom);
    touchedBefore.reserve(kTouchRoom);
}

void MealRule::touch(CollisionBody& meal) {
    const bool contactStarts = !holds(touching, &meal) && !holds(touchedBefore, &meal);
    if (!holds(touching, &meal)) touching.push_back(&meal);
    SGActor& creature = SGActor::instance();
    logDebug("Check eatable: %.2f > %.2f\n", creature.size, meal.getSize());
    if (meal.getSize() == kGoalSize) {
        if (*counter <= 0) tell({MealEvent::Kind::GoalReached, meal.getSize(), 0, meal.centre()});
        return;
    }
    if (creature.canEatBody(meal.getSize())) {
        const glm::vec3 place = meal.centre();
        meal.eat();
        logInfo("Eating\n");
        *counter = std::max(*counter - 1, 0);
        tell({MealEvent::Kind::BodyEaten, meal.getSize(), 0, place});
        grow(Creature::kBodyMeal);
        return;
    }
    // Once per contact: the creature pressing against it for a while reports it on every move.
    if (contactStarts) tell({MealEvent::Kind::Refused, meal.getSize(), 0, meal.centre()});
}

void MealRule::eatGroup(float value, glm::vec3 place) {
    logInfo("Collision\n");
    tell({MealEvent::Kind::GroupEaten, value, 0, place});
    grow(value);
}

void MealRule::grow(float amount) {
    SGActor& creature = SGActor::instance();
    int steps = creature.addGrowth(amount);
    if (steps < 1) return;
    logInfo("Grow by %d\n", steps);
    creature.scaleBy(Creature::growthFactor(steps));
    tell({MealEvent::Kind::Grew, creature.size, steps, glm::vec3(0.0f)});
}

void MealRule::endFrame() {
    touchedBefore.swap(touching);
    touching.clear();
}

} // namespace vex::scenegraph
