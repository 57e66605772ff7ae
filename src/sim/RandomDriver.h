// A seeded random player: picks one task after another (the nearest meal it may eat, a random spot,
// a bump into an obstacle of any kind, a fence, a wall or a corner, backing, turning on the spot, random
// keys, a rest) and holds the keys that carry it out. Whenever the creature stops getting anywhere with a
// move key held, it tries eight directions round the compass in turn, as a player who is stuck would.
#pragma once

#include "physics/SGActor.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace vex::sim {

class LevelSimulator;

class RandomDriver {
public:
    RandomDriver(const LevelSimulator& level, glm::vec2 fieldLow, glm::vec2 fieldHigh, uint64_t seed);

    // The keys to hold for the next frame of that length.
    scenegraph::HeldMoves next(float seconds);

private:
    enum class Task { Meal, Spot, Bump, Edge, Back, Spin, Jiggle, Rest, Probe };

    void choose();
    void aimAtMeal();
    scenegraph::HeldMoves steerTo(glm::vec2 target, bool pushOn) const;
    glm::vec2 bodyPosition() const;
    double uniform(double low, double high);
    int below(int count);
    void startProbe();
    // The probe's keys for the next frame; at its end the next task's.
    scenegraph::HeldMoves probeKeys(float seconds);

    const LevelSimulator& level;
    glm::vec2 low, high;
    std::vector<glm::vec2> fixedObstacles; // the middles of the static meshes but the ground
    uint64_t state;
    Task task = Task::Rest;
    float left = 0.0f;       // seconds the task still has
    enum class ProbePhase { Turn, Forward, Backward };
    ProbePhase probePhase = ProbePhase::Forward;
    float probeHeading = 0.0f; // the heading the probe started at
    int probeTurn = 0;         // the probe's heading now: probeHeading + 45 degrees × this
    float probeLeft = 0.0f;
    glm::vec2 target{0.0f};
    scenegraph::HeldMoves keys; // the keys of the back, spin, jiggle and rest tasks
    float nextJiggle = 0.0f;
    float elapsed = 0.0f;
    // Where the body was lately, to see it get nowhere.
    glm::vec2 watched{0.0f};
    float watchedFor = 0.0f;
};

} // namespace vex::sim
