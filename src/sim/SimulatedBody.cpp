#include "sim/SimulatedBody.h"

#include "nx/NxActor.h"
#include "nx/NxController.h"
#include "scenegraph/ModelGeometry.h"

#include <glm/gtc/type_ptr.hpp>

#include <utility>

namespace vex::sim {

SimulatedBody::SimulatedBody(scenegraph::SGObject& node, int kind, scenegraph::ModelGeometry& geometry,
                             std::string modelName)
    : CollisionBody(kind, geometry), model(std::move(modelName)) {
    local = node.localMatrix();
    parent = *node.getParentTransformation();
    world = *node.getWorldTransformation();
}

void SimulatedBody::init() {
    getGeometry().prepare();
    getGeometry().setModelMatrix(getWorldTransformation());
    makePhysics(local, parent);
    const int count = getGeometry().vertexCount();
    if (cookedPointsData() != nullptr && count > 0) {
        glm::vec3 sum(0.0f);
        for (int i = 0; i < count; ++i) sum += glm::make_vec3(cookedPointsData() + 3 * i);
        cookedCentre = sum / static_cast<float>(count);
    }
    if (getPhysicsActor() != nullptr) unposed = glm::inverse(pose());
}

glm::mat4 SimulatedBody::pose() const {
    float columns[16];
    getPhysicsActor()->getGlobalPose().getColumnMajor44(columns);
    return glm::make_mat4(columns);
}

glm::vec3 SimulatedBody::centre() const {
    if (NxController* controller = getController()) {
        const NxExtendedVec3& p = controller->getPosition();
        return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    }
    if (getPhysicsActor() == nullptr || !followsPose()) return cookedCentre;
    return glm::vec3(pose() * unposed * glm::vec4(cookedCentre, 1.0f));
}

void SimulatedBody::setTransformation(glm::mat4 matrix) {
    if (!isDisabled()) SGObject::setTransformation(matrix);
}

void SimulatedBody::setParentTransformation(glm::mat4 matrix) {
    if (!isDisabled()) SGObject::setParentTransformation(matrix);
}

void SimulatedBody::preMultiply(glm::mat4 matrix) {
    if (!isDisabled()) SGObject::preMultiply(matrix);
}

void SimulatedBody::postMultiply(glm::mat4 matrix) {
    if (!isDisabled()) local = local * matrix;
}

void SimulatedBody::update(float) {
    if (isDisabled()) return;
    fall();
    if (followsPose()) world = poseWorld(local);
}

} // namespace vex::sim
