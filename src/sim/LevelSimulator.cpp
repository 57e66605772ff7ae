#include "sim/LevelSimulator.h"

#include "base/FileText.h"
#include "base/Log.h"
#include "base/Singleton.h"
#include "loader/SceneParser.h"
#include "physics/CollisionBody.h"
#include "physics/MealRule.h"
#include "physics/PhysicsManager.h"
#include "physics/SGEatable.h"
#include "scenegraph/SGCamera.h"
#include "sim/SimLevelBuilder.h"
#include "sim/SimulatedBody.h"

namespace vex::sim {

using namespace scenegraph;

namespace {

void collectGroups(SGObject* node, std::vector<SGEatable*>& found) {
    auto* group = dynamic_cast<SGGroup*>(node);
    if (group == nullptr) return;
    if (auto* eatable = dynamic_cast<SGEatable*>(node)) found.push_back(eatable);
    for (SGObject* child : group->getChildren()) collectGroups(child, found);
}

} // namespace

LevelSimulator::LevelSimulator() = default;

LevelSimulator::~LevelSimulator() {
    if (SGObject* root = SGCamera::instance().getChild()) root->cleanup();
    SGActor::instance().cleanup();
    if (game::PhysicsManager::exists()) game::PhysicsManager::instance().shutdown();
    Singletons::destroyAll();
}

bool LevelSimulator::load(const std::string& path, GeometryLibrary& library) {
    // The game's start: the physics first (no debugger: a simulator must not talk to a game's listener),
    // then the level as the level director loads it.
    game::PhysicsManager::instance().init(false);
    MealRule::instance().connect(eatablesLeft, this);
    const FileText text(path, FileKind::Level);
    if (!text.readable()) logError("Cannot open level file %s\n", path.c_str());
    SimLevelBuilder builder(library);
    loader::SceneParser(text.view(), path, builder).parse();
    SGObject* root = SGCamera::instance().getChild();
    if (!builder.finished() || root == nullptr) {
        logError("The level %s cannot be played\n", path.c_str());
        return false;
    }
    CollisionBody::precook(root);
    SGCamera::instance().init();
    SGActor& actor = SGActor::instance();
    actor.init();
    game::PhysicsManager::instance().closeCooking();
    game::PhysicsManager::instance().settleBodies(); // as the game's loading does
    if (actor.getChildren().empty() || dynamic_cast<SimulatedBody*>(actor.getChildren().front()) == nullptr) {
        logError("The level %s gives the creature no body\n", path.c_str());
        return false;
    }
    collisionModels = builder.bodies();
    collectGroups(root, eatableGroups);
    return true;
}

void LevelSimulator::frame(const HeldMoves& held, float seconds) {
    game::PhysicsManager::instance().step(seconds);
    SGActor& actor = SGActor::instance();
    actor.drive(held, seconds);
    SGCamera::instance().update(seconds);
    actor.update(seconds);
}

void LevelSimulator::mealEvent(const MealEvent& event) {
    switch (event.kind) {
    case MealEvent::Kind::BodyEaten: ++counts.bodiesEaten; break;
    case MealEvent::Kind::GroupEaten: ++counts.groupsEaten; break;
    case MealEvent::Kind::Refused: ++counts.refusals; break;
    case MealEvent::Kind::Grew: counts.growthSteps += event.steps; break;
    case MealEvent::Kind::GoalReached: counts.won = true; break;
    }
}

} // namespace vex::sim
