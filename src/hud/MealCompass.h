// What the HUD's pointer leads to: the nearest meal the creature can eat now, or the goal once every
// meal that counts is eaten. Distances are horizontal, as the creature walks the meadow, and count more
// the further a meal lies from the way the creature faces: it turns only while it crawls, so a meal
// ahead is sooner reached than one as near behind it.
#pragma once

#include <glm/vec2.hpp>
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

    // The goal when the count is reached (and there is one), else the edible meal nearest to the creature
    // facing the way given (a horizontal direction); nothing when neither is there.
    static std::optional<Target> choose(glm::vec3 creature, glm::vec2 facing, const std::vector<Meal>& meals,
                                        std::optional<glm::vec3> goal, bool countReached);
    // How far a meal at `way` from the creature counts: its distance, once more for a meal abeam, twice
    // for one straight behind.
    static float reach(glm::vec2 way, glm::vec2 facing);
};

} // namespace vex::hud
