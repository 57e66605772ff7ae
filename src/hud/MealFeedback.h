// What the HUD shows for a moment after a meal: a pop where a body or a group was eaten, a line saying
// that a whole group went down, and the moment of growing. The eating rules report here; the HUD reads
// and draws it, and the frame's seconds age it.
#pragma once

#include "base/Singleton.h"

#include <glm/vec3.hpp>

#include <vector>

namespace vex::hud {

class MealFeedback : public Singleton<MealFeedback> {
public:
    static constexpr float kPopSeconds = 0.6f;
    static constexpr float kGroupLineSeconds = 2.5f;
    static constexpr float kGrowthSeconds = 1.8f;

    enum class PopKind { Body, Group };
    struct Pop {
        glm::vec3 place{0.0f};
        PopKind kind = PopKind::Body;
        float age = 0.0f;
        // How far through its life the pop is, 0 when it starts and 1 when it ends.
        float share() const { return age / kPopSeconds; }
    };

    void bodyEaten(glm::vec3 place);
    void groupEaten(glm::vec3 place);
    void grew();
    // Ages everything by the frame's seconds; pops and lines that are over go.
    void update(float seconds);

    const std::vector<Pop>& pops() const { return live; }
    // Seconds left of the line about an eaten group, of the growth moment; 0 when there is none.
    float groupLineLeft() const { return groupLine; }
    float growthLeft() const { return growth; }
    // How far into the growth moment the game is, 0..1 (1 when there is none).
    float growthShare() const { return 1.0f - growth / kGrowthSeconds; }

private:
    friend class Singleton<MealFeedback>;
    MealFeedback() = default;

    std::vector<Pop> live;
    float groupLine = 0.0f;
    float growth = 0.0f;
};

} // namespace vex::hud
