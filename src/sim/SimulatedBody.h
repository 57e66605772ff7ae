// A collision model without its drawing: the node that places a CollisionBody in the simulated level.
// Follows the same rules as the game's SGCollisionModel: disabled, it ignores transformation changes and
// updates; otherwise the controller falls and the node follows the physics pose.
#pragma once

#include "physics/CollisionBody.h"
#include "scenegraph/SGObject.h"

#include <string>

#include <glm/vec3.hpp>

namespace vex::sim {

class SimulatedBody : public scenegraph::SGObject, public scenegraph::CollisionBody {
public:
    // Takes the node's local, parent and world matrices; model names the geometry in reports.
    SimulatedBody(scenegraph::SGObject& node, int kind, scenegraph::ModelGeometry& geometry, std::string model);

    void init() override;
    void setTransformation(glm::mat4 matrix) override;
    void setParentTransformation(glm::mat4 matrix) override;
    void preMultiply(glm::mat4 matrix) override;
    void postMultiply(glm::mat4 matrix) override;
    void update(float seconds) override;

    const std::string& modelName() const { return model; }
    // Where the body is now: the controller's centre, or the centre of the cooked points as the physics
    // pose has carried them.
    glm::vec3 centre() const;

private:
    glm::mat4 pose() const;

    std::string model;
    glm::vec3 cookedCentre{0.0f};
    glm::mat4 unposed{1.0f}; // the inverse of the physics pose when the points were cooked
};

} // namespace vex::sim
