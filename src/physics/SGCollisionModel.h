// A mesh node with a body in the physics scene (CollisionBody): a static triangle mesh for level
// geometry, a dynamic convex (or box) body for loose objects and eatables, or the creature's capsule
// controller. Dynamic bodies and the controller drive the drawn model; a disabled model is neither
// moved, updated nor drawn.
#pragma once

#include "physics/CollisionBody.h"
#include "scenegraph/SGMesh.h"

namespace vex::scenegraph {

class SGCollisionModel : public SGMesh, public CollisionBody {
public:
    using enum CollisionKind;

    // Takes the mesh's model and its local, parent and world matrices.
    SGCollisionModel(SGMesh* mesh, int kind);
    ~SGCollisionModel() override;

    // Uploads the model and makes the physics object of the kind (once); failures end the game (13).
    void init() override;
    void setTransformation(glm::mat4 matrix) override;
    void setParentTransformation(glm::mat4 matrix) override;
    void preMultiply(glm::mat4 matrix) override;
    // local := local × matrix; the world matrix follows at the next update.
    void postMultiply(glm::mat4 matrix) override;
    // The controller's gravity move, then the drawn model follows the physics pose.
    void update(float seconds) override;
    void draw(int pass) override;
    void drawGeometry() override;
    void printType() override;
};

} // namespace vex::scenegraph
