// A mesh node with a body in the physics scene (CollisionNode over SGMesh): a static triangle mesh for
// level geometry, a dynamic convex (or box) body for loose objects and eatables, or the creature's
// capsule controller. Dynamic bodies and the controller drive the drawn model; a disabled model is
// neither moved, updated nor drawn.
#pragma once

#include "physics/CollisionNode.h"
#include "scenegraph/SGMesh.h"

namespace vex::scenegraph {

class SGCollisionModel : public CollisionNode<SGMesh> {
public:
    using enum CollisionKind;

    // Takes the mesh's model and its local, parent and world matrices.
    SGCollisionModel(SGMesh* mesh, int kind);
    ~SGCollisionModel() override;

    // Uploads the model and makes the physics object of the kind (once); failures end the game (13).
    void init() override;
    void draw(const DrawContext& context) override;
    void drawGeometry(const DrawContext& context) override;
    void printType() override;

    // An eatable body that touching eats now: the creature is bigger; the goal once every meal is eaten.
    bool edibleNow() const;
};

} // namespace vex::scenegraph
