// What makes a play of a level fail, checked after every frame: the creature stuck (for 2 seconds with a
// move key held, driving its body in each of eight directions round the compass in turn, the body moves
// no more than a few centimetres), a body fallen below the ground, a body escaped from the field the
// invisible walls close, a tail segment more than two body lengths from the body, or a meal inside the
// level's geometry (or placed partly inside the ground), where no creature can reach it.
#pragma once

#include "physics/SGActor.h"
#include "sim/SolidQuery.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vex::sim {

class LevelSimulator;
class SimulatedBody;

struct Failure {
    enum class Kind { Stuck, Fallen, Escaped, Tail, Unreachable };
    Kind kind;
    std::string what;

    static const char* name(Kind kind);
};

class PlayChecks {
public:
    // How long the creature tries before it counts as stuck, and how far it must get meanwhile.
    static constexpr float kStuckSeconds = 2.0f, kStuckReach = 0.03f;

    explicit PlayChecks(const LevelSimulator& level);
    ~PlayChecks();

    // After a frame of that length with those keys held: the first failure, if any.
    std::optional<Failure> check(const scenegraph::HeldMoves& held, float seconds);

    // The field inside the invisible walls, minimum and maximum corner.
    glm::vec2 fieldLow() const { return low; }
    glm::vec2 fieldHigh() const { return high; }

private:
    std::optional<Failure> stuck(const scenegraph::HeldMoves& held, float seconds, const glm::vec3& body);
    std::optional<Failure> creature() const;
    std::optional<Failure> tail(const glm::vec3& body) const;
    // The loose bodies (crates, rocks, meals) and the eatable groups.
    std::optional<Failure> looseBodies() const;
    bool outside(const glm::vec3& point) const;
    // Escaped from the field or fallen below the ground.
    std::optional<Failure> placed(const std::string& name, const glm::vec3& point) const;
    // A meal placed partly inside the ground, found before the first frame.
    std::optional<Failure> buried() const;

    const LevelSimulator& level;
    std::vector<const SimulatedBody*> loose; // crates, rocks and meals
    std::unique_ptr<SolidQuery> ground, solids;
    glm::vec2 low{-1e9f}, high{1e9f};
    float bodyLength = 0.0f;
    std::optional<Failure> placement; // what buried() found, reported after the first frame
    glm::vec3 anchor{0.0f};
    float stillFor = 0.0f;
    unsigned triedKeys = 0; // the directions driven in since the body last got anywhere
    float sinceMealCheck = 0.0f;
};

} // namespace vex::sim
