#include "sim/RandomDriver.h"

#include "physics/MealRule.h"
#include "physics/SGEatable.h"
#include "scenegraph/ModelGeometry.h"
#include "sim/LevelSimulator.h"
#include "sim/SimulatedBody.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>

namespace vex::sim {

using namespace scenegraph;

namespace {

// A task ends when the creature comes this close to its target.
constexpr float kArrived = 0.05f;
// The watch on progress: getting less far than this in that time with a move key held.
constexpr float kProgress = 0.02f, kProgressSeconds = 0.6f;
// The probe: how close to each of its headings it turns (within a second at most), and how long it
// tries each way there.
constexpr float kProbeAim = 4.0f, kProbeTurnSeconds = 1.0f, kProbeTry = 0.3f;
// A static mesh wider than this is ground, not an obstacle to bump into.
constexpr float kGroundWidth = 3.0f;

float wrapDegrees(float angle) {
    while (angle >= 180.0f) angle -= 360.0f;
    while (angle < -180.0f) angle += 360.0f;
    return angle;
}

HeldMoves keysOf(bool forward, bool backward, bool left, bool right) {
    HeldMoves held;
    held.forward = forward;
    held.backward = backward;
    held.left = left;
    held.right = right;
    return held;
}

bool moving(const HeldMoves& held) { return held.forward != held.backward; }

} // namespace

RandomDriver::RandomDriver(const LevelSimulator& simulated, glm::vec2 fieldLow, glm::vec2 fieldHigh, uint64_t seed)
    : level(simulated), low(fieldLow), high(fieldHigh), state(seed * 0x9E3779B97F4A7C15ull + 1) {
    watched = bodyPosition();
    for (const SimulatedBody* body : level.bodies()) {
        if (body->getKind() != kGround) continue;
        // The ground under everything is no obstacle.
        glm::vec2 lowest(1e9f), highest(-1e9f);
        const float* points = body->cookedPointsData();
        for (int i = 0; i < body->getGeometry().vertexCount(); ++i) {
            lowest = glm::min(lowest, glm::vec2(points[3 * i], points[3 * i + 1]));
            highest = glm::max(highest, glm::vec2(points[3 * i], points[3 * i + 1]));
        }
        if (glm::length(highest - lowest) < kGroundWidth) fixedObstacles.push_back((lowest + highest) * 0.5f);
    }
}

double RandomDriver::uniform(double from, double to) {
    // splitmix64: the same numbers on every machine, for replays.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return from + (to - from) * static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

int RandomDriver::below(int count) { return std::min(count - 1, static_cast<int>(uniform(0, count))); }

glm::vec2 RandomDriver::bodyPosition() const {
    return glm::vec2(dynamic_cast<const SimulatedBody*>(level.creature().getChildren().front())->position());
}

HeldMoves RandomDriver::probeKeys(float seconds) {
    // Four headings 45 degrees apart, turned to with the forward key held (turning needs a step), and
    // at each a try forwards and one backwards: eight directions round the compass.
    probeLeft -= seconds;
    switch (probePhase) {
    case ProbePhase::Turn: {
        const float error = wrapDegrees(probeHeading + 45.0f * static_cast<float>(probeTurn) - level.creature().heading);
        if (std::fabs(error) > kProbeAim && probeLeft > 0.0f) return keysOf(true, false, error > 0.0f, error < 0.0f);
        probePhase = ProbePhase::Forward;
        probeLeft = kProbeTry;
        return keysOf(true, false, false, false);
    }
    case ProbePhase::Forward:
        if (probeLeft > 0.0f) return keysOf(true, false, false, false);
        probePhase = ProbePhase::Backward;
        probeLeft = kProbeTry;
        return keysOf(false, true, false, false);
    case ProbePhase::Backward:
        if (probeLeft > 0.0f) return keysOf(false, true, false, false);
        break;
    }
    if (++probeTurn == 4) {
        choose();
        return next(0.0f);
    }
    probePhase = ProbePhase::Turn;
    probeLeft = kProbeTurnSeconds;
    return probeKeys(0.0f);
}

void RandomDriver::startProbe() {
    task = Task::Probe;
    probeHeading = level.creature().heading;
    probeTurn = 0;
    probePhase = ProbePhase::Forward;
    probeLeft = kProbeTry;
}

void RandomDriver::aimAtMeal() {
    const glm::vec2 here = bodyPosition();
    float best = 1e9f;
    auto consider = [&](glm::vec2 at) {
        const float distance = glm::length(at - here);
        if (distance < best) best = distance, target = at;
    };
    for (const SimulatedBody* body : level.bodies()) {
        if (body->getKind() != kEatableBody || body->isDisabled()) continue;
        const bool goal = body->getSize() == MealRule::kGoalSize;
        if (goal ? level.mealsLeft() <= 0 : level.creature().canEatBody(body->getSize()))
            consider(glm::vec2(body->position()));
    }
    // Groups, whatever their value: coming close to one too big is part of the play.
    for (SGEatable* group : level.groups())
        if (!group->isEaten()) consider(glm::vec2(*group->getWorldTransformation() * glm::vec4(0, 0, 0, 1)));
    if (best == 1e9f) target = glm::vec2(uniform(low.x, high.x), uniform(low.y, high.y));
}

void RandomDriver::choose() {
    static constexpr float kWeights[] = {5, 2, 3, 1.5f, 1, 1, 1, 0.3f}; // Meal ... Rest
    float total = 0;
    for (float w : kWeights) total += w;
    float pick = static_cast<float>(uniform(0, total));
    int chosen = 0;
    while (chosen < 7 && pick >= kWeights[chosen]) pick -= kWeights[chosen++];
    task = static_cast<Task>(chosen);
    switch (task) {
    case Task::Meal:
        aimAtMeal();
        left = 15.0f;
        break;
    case Task::Spot:
        target = glm::vec2(uniform(low.x, high.x), uniform(low.y, high.y));
        left = 10.0f;
        break;
    case Task::Bump: {
        // Anything that stands in the way: trees, rocks, toadstools, fences, crates, loose rocks, meals
        // too big to eat.
        std::vector<glm::vec2> obstacles = fixedObstacles;
        for (const SimulatedBody* body : level.bodies()) {
            const int kind = body->getKind();
            const bool loose = kind == kPushable || kind == kDynamic ||
                               (kind == kEatableBody && !level.creature().canEatBody(body->getSize()));
            if (loose && !body->isDisabled()) obstacles.push_back(glm::vec2(body->position()));
        }
        target = obstacles.empty() ? glm::vec2(0.0f) : obstacles[static_cast<size_t>(below(static_cast<int>(obstacles.size())))];
        left = static_cast<float>(uniform(4.0, 10.0));
        break;
    }
    case Task::Edge: {
        // A point on the walls or in a corner, and on beyond it.
        const int side = below(8);
        const float along = static_cast<float>(uniform(0.0, 1.0));
        const glm::vec2 corners[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
        target = side < 4 ? corners[side] + (corners[(side + 1) % 4] - corners[side]) * along : corners[side - 4];
        target *= 1.1f;
        left = static_cast<float>(uniform(6.0, 14.0));
        break;
    }
    case Task::Back: keys = keysOf(false, true, uniform(0, 1) < 0.3, uniform(0, 1) < 0.3); left = static_cast<float>(uniform(0.3, 3.0)); break;
    case Task::Spin: keys = keysOf(false, false, uniform(0, 1) < 0.5, false); keys.right = !keys.left; left = static_cast<float>(uniform(0.3, 2.0)); break;
    case Task::Jiggle: left = static_cast<float>(uniform(1.0, 4.0)); nextJiggle = 0.0f; break;
    case Task::Rest: keys = HeldMoves(); left = static_cast<float>(uniform(0.1, 1.0)); break;
    case Task::Probe: break;
    }
}

HeldMoves RandomDriver::steerTo(glm::vec2 goal, bool pushOn) const {
    const glm::vec2 here = bodyPosition();
    const glm::vec2 to = goal - here;
    const float distance = glm::length(to);
    const float heading = level.creature().heading;
    const float wanted = std::atan2(-to.x, to.y) * 57.29578f;
    const float error = wrapDegrees(wanted - heading);
    const bool turnLeft = error > 3.0f, turnRight = error < -3.0f;
    // Inside the turning circle a target that lies aside is reached by backing while turning.
    if (!pushOn && distance < 0.5f && std::fabs(error) > 60.0f) return keysOf(false, true, turnLeft, turnRight);
    return keysOf(true, false, turnLeft, turnRight);
}

HeldMoves RandomDriver::next(float seconds) {
    elapsed += seconds;
    const glm::vec2 here = bodyPosition();
    if (task == Task::Probe) return probeKeys(seconds);
    left -= seconds;
    if (left <= 0.0f || ((task == Task::Meal || task == Task::Spot) && glm::length(target - here) < kArrived)) choose();
    if (task == Task::Meal && elapsed - std::floor(elapsed) < seconds) aimAtMeal(); // a nearer one may have come up

    HeldMoves held;
    switch (task) {
    case Task::Meal:
    case Task::Spot: held = steerTo(target, false); break;
    case Task::Bump:
    case Task::Edge: held = steerTo(target, true); break;
    case Task::Jiggle:
        nextJiggle -= seconds;
        if (nextJiggle <= 0.0f) {
            keys = keysOf(uniform(0, 1) < 0.5, uniform(0, 1) < 0.3, uniform(0, 1) < 0.4, uniform(0, 1) < 0.4);
            nextJiggle = static_cast<float>(uniform(0.1, 1.0));
        }
        held = keys;
        break;
    default: held = keys; break;
    }

    // Getting nowhere with a move key held: try every direction round the compass.
    if (moving(held)) {
        watchedFor += seconds;
        if (glm::length(here - watched) > kProgress) {
            watched = here;
            watchedFor = 0.0f;
        } else if (watchedFor >= kProgressSeconds) {
            watchedFor = 0.0f;
            startProbe();
            return probeKeys(0.0f);
        }
    } else {
        watched = here;
        watchedFor = 0.0f;
    }
    return held;
}

} // namespace vex::sim
