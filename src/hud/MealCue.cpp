#include "hud/MealCue.h"

#include <cmath>

namespace vex::hud {

float MealCue::strength(float seconds) {
    constexpr float kTurn = 6.2831853f;
    // A cosine eases in and out at both ends, so the rim breathes rather than blinks.
    const float wave = 0.5f - 0.5f * std::cos(kTurn * std::fmod(seconds, kPeriod) / kPeriod);
    return kLow + (kHigh - kLow) * wave;
}

void MealCue::advance(float seconds) {
    // Kept within one pulse, so the float clock never loses the precision of a long game.
    clock = std::fmod(clock + seconds, kPeriod);
}

MealCue::Scope::Scope(bool edible) : previous(MealCue::instance().current) {
    MealCue& cue = MealCue::instance();
    cue.current = edible ? strength(cue.clock) : 0.0f;
}

MealCue::Scope::~Scope() { MealCue::instance().current = previous; }

} // namespace vex::hud
