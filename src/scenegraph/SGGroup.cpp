#include "scenegraph/SGGroup.h"

#include "base/Log.h"

namespace vex::scenegraph {

SGGroup::SGGroup() { logInfo("Group created\n"); }

SGGroup::~SGGroup() { logInfo("Group destroyed\n"); }

void SGGroup::init() {
    for (SGObject* child : children) child->init();
    updateTransformation(); // virtual: the actor propagates its own way
}

void SGGroup::updateTransformation() {
    for (SGObject* child : children) {
        child->setParentTransformation(world);
        child->updateTransformation();
    }
}

void SGGroup::update(float seconds) {
    for (SGObject* child : children) child->update(seconds);
}

void SGGroup::draw(const DrawContext& context) {
    for (SGObject* child : children) child->draw(context);
}

void SGGroup::drawGeometry(const DrawContext& context) {
    for (SGObject* child : children) child->drawGeometry(context);
}

void SGGroup::cleanup() {
    for (SGObject*& child : children) {
        logInfo("Group Cleanup...\n");
        child->cleanup();
        delete child;
        child = nullptr;
    }
}

void SGGroup::printType() { logDebug("SG_Group\n"); }

} // namespace vex::scenegraph
