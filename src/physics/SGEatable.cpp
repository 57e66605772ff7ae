#include "physics/SGEatable.h"

#include "base/Log.h"
#include "physics/MealRule.h"
#include "physics/SGActor.h"

namespace vex::scenegraph {

SGEatable::SGEatable() { logInfo("Eatable created\n"); }

SGEatable::~SGEatable() { logInfo("Eatable destroyed\n"); }

void SGEatable::update(float seconds) {
    if (eaten) return;
    SGGroup::update(seconds);
    SGActor& actor = SGActor::instance();
    if (actor.getChildren().empty()) return;
    // Its own placement counts too, so that a transform written directly around the eatable moves it.
    glm::vec3 here(world * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    glm::vec3 body(*actor.getChildren().front()->getWorldTransformation() * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    if (!actor.reaches(value, here, body)) return;
    eaten = true;
    MealRule::instance().eatGroup(value);
}

void SGEatable::draw(int pass) {
    if (!eaten) SGGroup::draw(pass);
}

void SGEatable::drawGeometry() {
    if (!eaten) SGGroup::drawGeometry();
}

void SGEatable::printType() { logDebug("SG_Eatable\n"); }

} // namespace vex::scenegraph
