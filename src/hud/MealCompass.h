// What the HUD's pointer leads to: the nearest meal the creature can eat now, or the goal once every
// meal that counts is eaten. Distances are horizontal, as the creature walks the meadow.
#pragma once

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace vex::hud {

class MealCompass {
public:
    struct Meal {
        glm::vec3 place{0.0f};
        bool edibleNow = false;
    };
    struct Target {
        glm::vec3 place{0.0f};
        bool goal = false;
        bool operator==(const Target&) const = default;
    };

    // The goal when the count is reached (and there is one), else the nearest edible meal to the creature;
    // nothing when neither is there.
    static std::optional<Target> choose(glm::vec3 creature, const std::vector<Meal>& meals,
                                        std::optional<glm::vec3> goal, bool countReached);
};

} // namespace vex::hud
