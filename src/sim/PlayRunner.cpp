#include "sim/PlayRunner.h"

#include "physics/Creature.h"
#include "sim/RandomDriver.h"

namespace vex::sim {

PlayOutcome PlayRunner::play(LevelSimulator& level, Replay& replay, int randomFrames) {
    for (int i = 0; i < replay.stage; ++i) level.creature().scaleBy(scenegraph::Creature::growthFactor(1));
    PlayChecks checks(level);
    const bool replaying = !replay.frames.empty();
    RandomDriver driver(level, checks.fieldLow(), checks.fieldHigh(), replay.seed);
    const int total = replaying ? static_cast<int>(replay.frames.size()) : randomFrames;
    PlayOutcome outcome;
    for (int frame = 0; frame < total; ++frame) {
        const scenegraph::HeldMoves held =
            replaying ? replay.frames[static_cast<size_t>(frame)] : driver.next(replay.frameSeconds);
        if (!replaying) replay.frames.push_back(held);
        level.frame(held, replay.frameSeconds);
        outcome.frames = frame + 1;
        outcome.failure = checks.check(held, replay.frameSeconds);
        if (outcome.failure) break;
    }
    outcome.tally = level.tally();
    outcome.size = level.creature().size;
    outcome.mealsLeft = level.mealsLeft();
    return outcome;
}

} // namespace vex::sim
