// How the meals the creature can eat now stand out from the rest: a light rim that pulses softly, which
// the toon material adds to the node being drawn. A meal's draw sets the strength around itself; every
// other draw sees 0 and looks as it always did.
#pragma once

#include "base/Singleton.h"

namespace vex::hud {

class MealCue : public Singleton<MealCue> {
public:
    // Seconds of one pulse, and the strength at its low and high points.
    static constexpr float kPeriod = 1.2f;
    static constexpr float kLow = 0.55f, kHigh = 1.0f;

    // The pulse's strength at a time on its clock: kLow to kHigh and back every kPeriod seconds.
    static float strength(float seconds);

    // Moves the pulse's clock on by the frame's seconds.
    void advance(float seconds);
    // The strength the draw in progress shows: the pulse inside an edible meal's Scope, else 0.
    float drawn() const { return current; }

    // Marks what draws during its life as edible now (or not, for a meal that cannot be eaten yet,
    // which also ends the cue of an edible group around it); the strength before it comes back after.
    class Scope {
    public:
        explicit Scope(bool edible);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        float previous;
    };

private:
    friend class Singleton<MealCue>;
    MealCue() = default;

    float clock = 0.0f;
    float current = 0.0f;
};

} // namespace vex::hud
