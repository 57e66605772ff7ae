// The level's meals as the HUD sees them: the eatable bodies and groups under a node, gathered once
// after the level is loaded, with where each stands now and whether the creature can eat it now.
#pragma once

#include "hud/MealCompass.h"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace vex::scenegraph {

class SGCollisionModel;
class SGEatable;
class SGObject;

class MealSurvey {
public:
    // Finds every meal and the goal in node's subtree (a camera's level included).
    void gather(SGObject* node);
    // The meals not eaten yet; the goal is not among them. Held here until the next call, so that the
    // pointer asking every frame allocates nothing.
    const std::vector<hud::MealCompass::Meal>& meals() const;
    // Where the goal stands, if the level has one.
    std::optional<glm::vec3> goal() const;

private:
    void visit(SGObject* node);

    std::vector<SGCollisionModel*> bodies;
    mutable std::vector<hud::MealCompass::Meal> found;
    std::vector<SGEatable*> groups;
    SGCollisionModel* goalBody = nullptr;
};

} // namespace vex::scenegraph
