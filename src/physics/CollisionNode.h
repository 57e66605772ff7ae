// A scene-graph node of type Node with a CollisionBody: the rules every collision model keeps, drawn or
// not. Disabled, it ignores transformation changes and updates; otherwise each update lets the
// controller fall and, where the physics pose drives the node, puts the world matrix where the pose is.
// SGCollisionModel is one on a mesh; the level simulator's SimulatedBody one on a plain node.
#pragma once

#include "physics/CollisionBody.h"
#include "scenegraph/ModelGeometry.h"
#include "scenegraph/SGObject.h"
#include "scenegraph/SubModelGeometry.h"

#include <limits>
#include <utility>

#include <glm/common.hpp>

namespace vex::scenegraph {

template <class Node>
class CollisionNode : public Node, public CollisionBody {
public:
    // Takes placed's local, parent and world matrices; the node itself is made from nodeArguments.
    template <class... Arguments>
    CollisionNode(SGObject& placed, int kind, ModelGeometry& geometry, Arguments&&... nodeArguments)
        : Node(std::forward<Arguments>(nodeArguments)...), CollisionBody(kind, geometry) {
        this->local = placed.localMatrix();
        this->parent = *placed.getParentTransformation();
        this->world = *placed.getWorldTransformation();
    }

    void setTransformation(glm::mat4 matrix) override {
        if (!isDisabled()) Node::setTransformation(matrix);
    }
    void setParentTransformation(glm::mat4 matrix) override {
        if (!isDisabled()) Node::setParentTransformation(matrix);
    }
    void preMultiply(glm::mat4 matrix) override {
        if (!isDisabled()) Node::preMultiply(matrix);
    }
    // local := local × matrix; the world matrix follows at the next update.
    void postMultiply(glm::mat4 matrix) override {
        if (!isDisabled()) this->local = this->local * matrix;
    }
    // The controller's gravity move, then the node follows the physics pose.
    void update(float) override {
        if (isDisabled()) return;
        fall();
        if (followsPose()) this->world = poseWorld(this->local);
    }

    glm::vec3 centre() const override {
        // The model's own box (its parts' boxes in model space), placed by this node's matrix: the model
        // is shared, so its parts' matrices may be another node's.
        glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
        for (const SubModelGeometry* part : getGeometry().subModels()) {
            low = glm::min(low, part->boxMin);
            high = glm::max(high, part->boxMax);
        }
        if (low.x > high.x) return glm::vec3(this->world[3]);
        return glm::vec3(this->world * glm::vec4((low + high) * 0.5f, 1.0f));
    }

protected:
    // Once the geometry is prepared: its box and points taken at this node's world matrix, then the
    // kind's physics object (once).
    void makeBody() {
        getGeometry().setModelMatrix(this->getWorldTransformation());
        makePhysics(this->local, this->parent);
    }
};

} // namespace vex::scenegraph
