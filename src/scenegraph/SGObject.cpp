#include "scenegraph/SGObject.h"

#include "base/Log.h"

namespace vex::scenegraph {

void SGObject::setTransformation(glm::mat4 matrix) {
    local = matrix;
    recomputeWorld();
}

void SGObject::setParentTransformation(glm::mat4 matrix) {
    parent = matrix;
    recomputeWorld();
}

void SGObject::preMultiply(glm::mat4 matrix) {
    parent = matrix * parent;
    recomputeWorld();
}

void SGObject::postMultiply(glm::mat4 matrix) {
    parent = parent * matrix;
    recomputeWorld();
}

void SGObject::printType() { logDebug("SG_OBJECT\n"); }

} // namespace vex::scenegraph
