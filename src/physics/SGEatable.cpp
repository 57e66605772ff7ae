#include "physics/SGEatable.h"

#include "base/Log.h"
#include "physics/MealRule.h"
#include "hud/MealCue.h"
#include "physics/SGActor.h"

namespace vex::scenegraph {

SGEatable::SGEatable() { logInfo("Eatable created\n"); }

SGEatable::~SGEatable() { logInfo("Eatable destroyed\n"); }

void SGEatable::update(float seconds) {
    if (eaten) return;
    SGGroup::update(seconds);
    SGActor& actor = SGActor::instance();
    if (actor.getChildren().empty()) return;
    const glm::vec3 here = place();
    glm::vec3 body(*actor.getChildren().front()->getWorldTransformation() * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    if (!actor.reaches(value, here, body)) return;
    eaten = true;
    MealRule::instance().eatGroup(value, here);
}

bool SGEatable::edibleNow() const { return !eaten && SGActor::instance().canEatGroup(value); }

glm::vec3 SGEatable::place() const {
    // Its own placement counts too, so that a transform written directly around the eatable moves it.
    return glm::vec3(world * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

void SGEatable::draw(const DrawContext& context) {
    if (eaten) return;
    hud::MealCue::Scope cue(edibleNow());
    SGGroup::draw(context);
}

void SGEatable::drawGeometry(const DrawContext& context) {
    if (eaten) return;
    DrawContext meal = context; // goes when eaten
    meal.movingCasters = true;
    SGGroup::drawGeometry(meal);
}

void SGEatable::printType() { logDebug("SG_Eatable\n"); }

} // namespace vex::scenegraph
