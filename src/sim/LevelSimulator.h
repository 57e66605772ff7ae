// A level played without a window: read from its scene file with its models' geometry, built in
// the physics scene as the game builds it, and stepped frame by frame with the move keys held, in the
// order of the game's level frame (physics step, steering, the level's tree, the creature). Counts the
// meals, refusals, growth and the win it hears of. One per process: the physics and the creature are
// process-wide single instances.
#pragma once

#include "base/LevelState.h"
#include "physics/MealOutlet.h"
#include "physics/SGActor.h"

#include <string>
#include <vector>

namespace vex::scenegraph { class SGEatable; }

namespace vex::sim {

class GeometryLibrary;
class SimulatedBody;

class LevelSimulator : public scenegraph::MealOutlet {
public:
    struct Tally {
        int bodiesEaten = 0, groupsEaten = 0, refusals = 0, growthSteps = 0;
        bool won = false;
    };

    LevelSimulator();
    ~LevelSimulator() override;
    LevelSimulator(const LevelSimulator&) = delete;
    LevelSimulator& operator=(const LevelSimulator&) = delete;

    // Builds the level; false (with an ERROR line) when its file does not parse to its end or gives the
    // creature no body.
    bool load(const std::string& scenePath, GeometryLibrary& library);
    // One level frame of the given length with those keys held.
    void frame(const scenegraph::HeldMoves& held, float seconds);

    // Every collision model of the level, the creature's body and segments last.
    const std::vector<SimulatedBody*>& bodies() const { return collisionModels; }
    const std::vector<scenegraph::SGEatable*>& groups() const { return eatableGroups; }
    scenegraph::SGActor& creature() const { return scenegraph::SGActor::instance(); }
    int mealsLeft() const { return eatablesLeft; }
    const Tally& tally() const { return counts; }

    void mealEvent(const scenegraph::MealEvent& event) override;

private:
    std::vector<SimulatedBody*> collisionModels;
    std::vector<scenegraph::SGEatable*> eatableGroups;
    int eatablesLeft = LevelState::kMealsToWin;
    Tally counts;
};

} // namespace vex::sim
