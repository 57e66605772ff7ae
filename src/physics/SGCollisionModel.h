// A mesh node with a body in the physics scene: a static triangle mesh for level geometry, a dynamic
// convex (or box) body for loose objects and eatables, or the creature's capsule controller. Dynamic
// bodies and the controller drive the drawn model; a disabled model is neither moved, updated nor drawn.
#pragma once

#include "base/CollisionKind.h"
#include "nx/NxPhysics.h"
#include "scenegraph/SGMesh.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace vex::scenegraph {

class ControllerFloorHit;

class SGCollisionModel : public SGMesh {
public:
    using enum CollisionKind;
    // Collision groups of the kinds' shapes: the solids the creature stands on and bumps into (ground,
    // invisible walls, dynamic bodies), the bodies it pushes, the meals it eats.
    static constexpr int kSolidGroup = 1, kPushedGroup = 2, kEatableGroup = 3;

    // Takes the mesh's model and its local, parent and world matrices.
    SGCollisionModel(SGMesh* mesh, int kind);
    ~SGCollisionModel() override;

    // Cooks the geometry and makes the physics object of the kind (once); failures end the game (13).
    void init() override;
    void setTransformation(glm::mat4 matrix) override;
    void setParentTransformation(glm::mat4 matrix) override;
    void preMultiply(glm::mat4 matrix) override;
    // local := local × matrix; the world matrix follows at the next update.
    void postMultiply(glm::mat4 matrix) override;
    // The controller's gravity move, then the drawn model follows the physics pose.
    void update(float seconds) override;
    void draw(const DrawContext& context) override;
    void drawGeometry(const DrawContext& context) override;
    void printType() override;

    // The contact rule's meal: disabled, out of the physics scene, and the creature grows.
    void eat();
    // An eatable body that touching eats now: the creature is bigger; the goal once every meal is eaten.
    bool edibleNow() const;
    // The middle of the drawn model's box, where it stands now.
    glm::vec3 centre() const;

    void setSize(float newSize) { size = newSize; }
    float getSize() const { return size; }
    int getKind() const { return kind; }
    bool isDisabled() const { return disabled; }
    void setDisabled(bool value) { disabled = value; }
    NxActor* getPhysicsActor() const { return physicsActor; }
    NxController* getController() const { return controller; }
    float getHeight() const { return height; }

    // Brings the world matrices under node up to date and hands the hulls of its loose bodies to the
    // physics layer's workers, so that their init, which cooks the same points, finds them worked out.
    static void precook(SGObject* node);

    // Collision group of the kind's actor and shapes; -1 for the controller and unknown kinds.
    static int collisionGroup(int kind);
    // Half extents of the box that stands in for a hull that cannot be cooked, from the world box
    // (minimum x, y, z, then maximum x, y, z).
    static glm::vec3 boxFallbackDimensions(const std::array<float, 6>& box);

private:
    void makeStaticMesh();
    void makeDynamicBody(const std::array<float, 6>& box);
    void makeController(const std::array<float, 6>& box);
    void assignGroup(int group);
    void syncWithPose();
    static void collectHulls(SGObject* node, std::vector<NxConvexMeshDesc>& hulls);
    NxConvexMeshDesc hullDescription();
    float* cookedPointArray();

    std::unique_ptr<NxBodyDesc> bodyDesc;
    NxActor* physicsActor = nullptr;
    NxController* controller = nullptr;
    std::unique_ptr<ControllerFloorHit> hitReport;
    float height = 0.0f;
    float size = -1.0f;
    bool disabled = false;
    int kind;
    std::unique_ptr<float[]> cookedPoints;
    std::unique_ptr<uint32_t[]> cookedTriangles;
};

} // namespace vex::scenegraph
