#include "sim/PlayChecks.h"

#include "nx/NxActor.h"
#include "nx/NxController.h"
#include "physics/SGEatable.h"
#include "scenegraph/ModelGeometry.h"
#include "sim/LevelSimulator.h"
#include "sim/SimulatedBody.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <bit>
#include <cmath>
#include <cstdio>
#include <utility>

namespace vex::sim {

using namespace scenegraph;

namespace {

// A body whose centre is this far below the ground under it has fallen through; one this far below
// the lowest ground has fallen out of the level.
constexpr float kBelowGround = 0.03f, kBelowLevel = 0.5f;
constexpr float kMealCheckSeconds = 0.25f;
constexpr float kGroupLift = 0.03f;
// A meal placed with a point this far below the ground's surface starts inside the ground.
constexpr float kBuried = 0.002f;

std::vector<std::array<glm::vec3, 3>> trianglesOf(const CollisionBody& body) {
    std::vector<std::array<glm::vec3, 3>> out;
    const float* points = body.cookedPointsData();
    const uint32_t* indices = body.cookedTrianglesData();
    for (int t = 0; t < body.cookedTriangleCount(); ++t) {
        std::array<glm::vec3, 3> corners;
        for (int k = 0; k < 3; ++k) corners[static_cast<size_t>(k)] = glm::make_vec3(points + 3 * indices[3 * t + k]);
        out.push_back(corners);
    }
    return out;
}

// Which of eight directions the held move key drives the body in (0 along +y, then round by 45 degrees
// towards -x, as the heading turns), or -1 without exactly one move key.
int octant(const HeldMoves& held, float heading) {
    if (held.forward == held.backward) return -1;
    const float towards = heading + (held.backward ? 180.0f : 0.0f);
    const int sector = static_cast<int>(std::floor((towards + 22.5f) / 45.0f));
    return (sector % 8 + 8) % 8;
}

std::string at(const char* what, const glm::vec3& p) {
    char text[160];
    std::snprintf(text, sizeof text, "%s at (%.3f, %.3f, %.3f)", what, p.x, p.y, p.z);
    return text;
}

} // namespace

const char* Failure::name(Kind kind) {
    switch (kind) {
    case Kind::Stuck: return "stuck";
    case Kind::Fallen: return "fallen";
    case Kind::Escaped: return "escaped";
    case Kind::Tail: return "tail";
    case Kind::Unreachable: return "unreachable";
    }
    return "?";
}

PlayChecks::PlayChecks(const LevelSimulator& simulated) : level(simulated) {
    std::vector<std::array<glm::vec3, 3>> everything, widest;
    float widestFootprint = -1.0f;
    bool walled = false;
    glm::vec2 wallLow(-1e9f), wallHigh(1e9f);
    for (const SimulatedBody* body : level.bodies()) {
        const int kind = body->getKind();
        if (kind == kGround) {
            auto triangles = trianglesOf(*body);
            glm::vec2 a(1e9f), b(-1e9f);
            for (const auto& t : triangles)
                for (const glm::vec3& p : t) a = glm::min(a, glm::vec2(p)), b = glm::max(b, glm::vec2(p));
            const float footprint = (b.x - a.x) * (b.y - a.y);
            if (footprint > widestFootprint) widestFootprint = footprint, widest = triangles;
            everything.insert(everything.end(), triangles.begin(), triangles.end());
        } else if (kind == kInvisible) {
            // The field ends at the innermost face of the walls on each side of the centre.
            for (const auto& t : trianglesOf(*body))
                for (const glm::vec3& p : t) {
                    if (p.x > 0.0f) wallHigh.x = std::min(wallHigh.x, p.x);
                    if (p.x < 0.0f) wallLow.x = std::max(wallLow.x, p.x);
                    if (p.y > 0.0f) wallHigh.y = std::min(wallHigh.y, p.y);
                    if (p.y < 0.0f) wallLow.y = std::max(wallLow.y, p.y);
                }
            walled = true;
        } else if (kind == kPushable || kind == kEatableBody || kind == kDynamic) {
            loose.push_back(body);
        }
    }
    if (walled) low = wallLow, high = wallHigh;
    ground = std::make_unique<SolidQuery>(widest);
    solids = std::make_unique<SolidQuery>(everything);
    const SGActor& actor = level.creature();
    auto* head = dynamic_cast<const SimulatedBody*>(actor.getChildren().front());
    auto* capsule = static_cast<const NxCapsuleController*>(head->getController());
    bodyLength = capsule->getHeight() + 2.0f * capsule->getRadius();
    anchor = head->position();
    placement = buried();
}

std::optional<Failure> PlayChecks::buried() const {
    for (const SimulatedBody* body : loose) {
        if (body->getKind() != kEatableBody) continue;
        const float* points = body->cookedPointsData();
        for (int i = 0; i < body->getGeometry().vertexCount(); ++i) {
            const glm::vec3 p = glm::make_vec3(points + 3 * i);
            if (p.z < ground->heightAt(p.x, p.y) - kBuried)
                return Failure{Failure::Kind::Unreachable, at(body->modelName().c_str(), body->position()) + " starts inside the ground"};
        }
    }
    return std::nullopt;
}

PlayChecks::~PlayChecks() = default;

std::optional<Failure> PlayChecks::check(const HeldMoves& held, float seconds) {
    const auto& children = level.creature().getChildren();
    if (placement) return std::exchange(placement, std::nullopt);
    const glm::vec3 body = dynamic_cast<const SimulatedBody*>(children.front())->position();
    if (auto failed = stuck(held, seconds, body)) return failed;
    if (auto failed = creature()) return failed;
    if (auto failed = tail(body)) return failed;
    sinceMealCheck += seconds;
    if (sinceMealCheck < kMealCheckSeconds) return std::nullopt;
    sinceMealCheck = 0.0f;
    return looseBodies();
}

std::optional<Failure> PlayChecks::stuck(const HeldMoves& held, float seconds, const glm::vec3& body) {
    const int tried = octant(held, level.creature().heading);
    if (tried < 0 || glm::length(glm::vec2(body - anchor)) > kStuckReach) {
        anchor = body;
        stillFor = 0.0f;
        triedKeys = 0;
        return std::nullopt;
    }
    stillFor += seconds;
    triedKeys |= 1u << tried;
    if (stillFor + 1e-4f < kStuckSeconds || std::popcount(triedKeys) < 8) return std::nullopt;
    return Failure{Failure::Kind::Stuck, at("the body", body)};
}

bool PlayChecks::outside(const glm::vec3& p) const { return p.x < low.x || p.y < low.y || p.x > high.x || p.y > high.y; }

std::optional<Failure> PlayChecks::placed(const std::string& name, const glm::vec3& p) const {
    if (outside(p)) return Failure{Failure::Kind::Escaped, at(name.c_str(), p)};
    if (p.z < ground->lowest() - kBelowLevel || p.z < ground->heightAt(p.x, p.y) - kBelowGround)
        return Failure{Failure::Kind::Fallen, at(name.c_str(), p)};
    return std::nullopt;
}

std::optional<Failure> PlayChecks::creature() const {
    for (const SGObject* child : level.creature().getChildren()) {
        auto* part = dynamic_cast<const SimulatedBody*>(child);
        if (part == nullptr || part->getController() == nullptr) continue;
        if (auto failed = placed(part->modelName(), part->position())) return failed;
    }
    return std::nullopt;
}

std::optional<Failure> PlayChecks::tail(const glm::vec3& body) const {
    const auto& children = level.creature().getChildren();
    for (size_t i = 1; i < children.size(); ++i) {
        auto* segment = dynamic_cast<const SimulatedBody*>(children[i]);
        if (segment == nullptr || segment->getController() == nullptr) continue;
        const glm::vec3 p = segment->position();
        if (glm::length(p - body) > 2.0f * bodyLength)
            return Failure{Failure::Kind::Tail, at(segment->modelName().c_str(), p) + ", " + at("the body", body)};
    }
    return std::nullopt;
}

std::optional<Failure> PlayChecks::looseBodies() const {
    for (const SimulatedBody* body : loose) {
        if (body->isDisabled() || body->getPhysicsActor() == nullptr) continue;
        const glm::vec3 p = body->position();
        const bool meal = body->getKind() == kEatableBody;
        if (meal && !outside(p) && p.z >= ground->lowest() - kBelowLevel && solids->encloses(p))
            return Failure{Failure::Kind::Unreachable, at(body->modelName().c_str(), p)};
        if (auto failed = placed(body->modelName(), p)) return failed;
    }
    for (SGEatable* group : level.groups()) {
        if (group->isEaten()) continue;
        // A group stands where its origin is; its meals sit on top of that.
        const glm::vec3 p(*group->getWorldTransformation() * glm::vec4(0, 0, kGroupLift, 1));
        if (outside(p)) return Failure{Failure::Kind::Escaped, at("an eatable group", p)};
        if (solids->encloses(p)) return Failure{Failure::Kind::Unreachable, at("an eatable group", p)};
    }
    return std::nullopt;
}

} // namespace vex::sim
