#include "sim/SimulatedBody.h"

#include "nx/NxController.h"
#include "scenegraph/ModelGeometry.h"

#include <utility>

namespace vex::sim {

SimulatedBody::SimulatedBody(scenegraph::SGObject& node, int kind, scenegraph::ModelGeometry& geometry,
                             std::string modelName)
    : CollisionNode(node, kind, geometry), model(std::move(modelName)) {}

void SimulatedBody::init() {
    getGeometry().prepare();
    makeBody();
}

glm::vec3 SimulatedBody::position() const {
    if (NxController* controller = getController()) {
        const NxExtendedVec3& p = controller->getPosition();
        return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    }
    return centre();
}

} // namespace vex::sim
