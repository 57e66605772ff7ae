// A collision model without its drawing: the node that places a CollisionBody in the simulated level,
// by the same rules as the game's SGCollisionModel (CollisionNode).
#pragma once

#include "physics/CollisionNode.h"
#include "scenegraph/SGObject.h"

#include <string>

#include <glm/vec3.hpp>

namespace vex::sim {

class SimulatedBody : public scenegraph::CollisionNode<scenegraph::SGObject> {
public:
    // Takes the node's local, parent and world matrices; model names the geometry in reports.
    SimulatedBody(scenegraph::SGObject& node, int kind, scenegraph::ModelGeometry& geometry, std::string model);

    // Prepares the geometry and makes the physics object of the kind (once).
    void init() override;

    const std::string& modelName() const { return model; }
    // Where the body is now: the capsule's centre for the creature's controllers, the middle of the
    // model otherwise.
    glm::vec3 position() const;

private:
    std::string model;
};

} // namespace vex::sim
