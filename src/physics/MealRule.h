// The one place a meal is applied: both eating rules (the body's touch through its hit report and an
// eatable group's reach) call it. It counts the meals still to eat, grows the creature, and tells an
// outlet what happened (sounds, the refusal, the win). A process-wide single instance; the level
// connects its counter and its outlet to it.
#pragma once

#include "base/LevelState.h"
#include "base/Singleton.h"
#include "physics/MealOutlet.h"

#include <vector>

namespace vex::scenegraph {

class CollisionBody;

class MealRule : public Singleton<MealRule> {
public:
    // The goal object is the eatable body whose size is exactly this.
    static constexpr float kGoalSize = 2.0f;

    // From now on meals count down mealsLeft and events go to outlet (null: nowhere). Until then the rule
    // counts on its own, from the 30 meals of a level.
    void connect(int& mealsLeft, MealOutlet* outlet);
    // Back to counting on its own, if it counts mealsLeft (whose owner is going).
    void disconnect(const int& mealsLeft);
    int mealsLeft() const { return *counter; }

    // The contact rule: the creature touched an eatable body. The goal ends the level once no meal is
    // left; a body smaller than the creature is eaten; any other is refused once per contact.
    void touch(CollisionBody& meal);
    // The group rule: an eatable group of that value standing there was reached (it has marked itself
    // eaten).
    void eatGroup(float value, glm::vec3 place);
    // The creature's growth by the amount of a meal: a growth step sounds and scales the creature.
    void grow(float amount);
    // A frame of play ended: a body not touched during it is no longer in contact.
    void endFrame();

private:
    friend class Singleton<MealRule>;
    MealRule();

    void tell(const MealEvent& event);

    int ownCounter = LevelState::kMealsToWin;
    int* counter = &ownCounter;
    MealOutlet* outlet = nullptr;
    // The bodies touched in this frame and in the one before: a refusal is shown when a contact starts.
    std::vector<const CollisionBody*> touching, touchedBefore;
};

} // namespace vex::scenegraph
