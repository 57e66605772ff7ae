// The physics half of a collision model: from a model's geometry placed in the world it cooks and makes
// the kind's object in the physics scene (a static triangle mesh, a dynamic convex or box body, or the
// creature's capsule controller), moves the controller by its gravity and works out the drawn node's
// world matrix from the physics pose. Needs no window: SGCollisionModel draws it in the game, the level
// simulator runs it without drawing.
#pragma once

#include "base/CollisionKind.h"
#include "nx/NxPhysics.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace vex::scenegraph {

class ControllerFloorHit;
class ModelGeometry;
class SGObject;

class CollisionBody {
public:
    // Collision groups of the kinds' shapes: the solids the creature stands on and bumps into (ground,
    // invisible walls, dynamic bodies), the bodies it pushes, the meals it eats.
    static constexpr int kSolidGroup = 1, kPushedGroup = 2, kEatableGroup = 3;

    CollisionBody(int kind, ModelGeometry& geometry);
    virtual ~CollisionBody();
    CollisionBody(const CollisionBody&) = delete;
    CollisionBody& operator=(const CollisionBody&) = delete;

    // The contact rule's meal: disabled and out of the physics scene. A body of another kind ends the
    // game (13).
    void eat();
    // Where the body stands now: the middle of its model as its node places it.
    virtual glm::vec3 centre() const = 0;

    void setSize(float newSize) { size = newSize; }
    float getSize() const { return size; }
    int getKind() const { return kind; }
    bool isDisabled() const { return disabled; }
    void setDisabled(bool value) { disabled = value; }
    NxActor* getPhysicsActor() const { return physicsActor; }
    NxController* getController() const { return controller; }
    float getHeight() const { return height; }
    ModelGeometry& getGeometry() const { return geometry; }
    // The triangles cooked for a static mesh, in world space (empty for the other kinds).
    const float* cookedPointsData() const { return cookedPoints.get(); }
    const uint32_t* cookedTrianglesData() const { return cookedTriangles.get(); }
    int cookedTriangleCount() const;

    // Brings the world matrices under node up to date and hands the hulls of its loose bodies to the
    // physics layer's workers, so that their init, which cooks the same points, finds them worked out.
    static void precook(SGObject* node);
    // Collision group of the kind's actor and shapes; -1 for the controller and unknown kinds.
    static int collisionGroup(int kind);
    // Half extents of the box that stands in for a hull that cannot be cooked, from the world box
    // (minimum x, y, z, then maximum x, y, z).
    static glm::vec3 boxFallbackDimensions(const std::array<float, 6>& box);

protected:
    // With the geometry set to the node's world matrix: the size from the world box when none is set,
    // then the kind's physics object, once. local and parent are the node's matrices, which a loose body
    // and the controller rewrite so that the pose drives the drawn model. Failures end the game (13).
    void makePhysics(glm::mat4& local, glm::mat4& parent);
    // The controller's constant pull downwards, the creature's gravity (kind 3 only).
    void fall();
    // The world matrix of the node with that local matrix, when the physics pose drives it.
    bool followsPose() const;
    glm::mat4 poseWorld(const glm::mat4& local) const;

private:
    void makeStaticMesh();
    void makeDynamicBody(const std::array<float, 6>& box, glm::mat4& local, glm::mat4& parent);
    void makeController(const std::array<float, 6>& box, glm::mat4& local);
    void assignGroup(int group);
    static void collectHulls(SGObject* node, std::vector<NxConvexMeshDesc>& hulls);
    NxConvexMeshDesc hullDescription();
    float* cookedPointArray();

    ModelGeometry& geometry;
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
