// One play of a simulated level: the creature grown to the replay's stage, then frame after frame the
// keys of the replay (or of a random driver seeded with its seed, recorded into it), each frame checked.
#pragma once

#include "sim/LevelSimulator.h"
#include "sim/PlayChecks.h"
#include "sim/Replay.h"

#include <optional>

namespace vex::sim {

struct PlayOutcome {
    std::optional<Failure> failure;
    int frames = 0; // played, the failing one included
    LevelSimulator::Tally tally;
    float size = 0.0f;
    int mealsLeft = 0;
};

class PlayRunner {
public:
    // With frames in the replay, plays them; otherwise plays that many random frames and records them.
    // A failure ends the play, and the replay then ends with the frame that failed.
    static PlayOutcome play(LevelSimulator& level, Replay& replay, int randomFrames);
};

} // namespace vex::sim
