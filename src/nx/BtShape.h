// One shape of an actor: its Bullet collision shape, centred on its centroid, and its group.
#pragma once

#include "nx/BtTriangleMesh.h"
#include "nx/NxShape.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>

namespace vex::nx {

class BtActor;

class BtShape : public NxShape {
public:
    // Builds the Bullet shape; valid() is false when the description cannot be built.
    BtShape(BtActor& owner, const NxShapeDesc& desc);
    bool valid() const { return collisionShape != nullptr; }

    NxActor& getActor() const override;
    NxShapeType getType() const override { return type; }
    void setGroup(NxCollisionGroup newGroup) override;
    NxCollisionGroup getGroup() const override { return group; }
    NxMat34 getLocalPose() const override;

    // Unit face normal in world space at a hit of a sweep (the triangle's for meshes, the box or
    // hull face through the point for convex shapes), or the contact normal when none applies.
    btVector3 faceNormal(const btCollisionObject& object, const btTransform& shapeWorld, int triangle,
                         const btVector3& point, const btVector3& contactNormal) const;

    BtActor& owner;
    NxShapeType type;
    NxCollisionGroup group;
    NxMaterialIndex material;
    btTransform localPose;     // shape frame in the actor frame
    btVector3 centroid{0, 0, 0}; // centre of the collision shape in the shape frame
    btScalar volume = 0;
    btScalar innerRadius = 0; // of the largest ball about the centroid inside a box or hull
    btScalar density = 1;
    btScalar explicitMass = -1;
    btCollisionShape* collisionShape = nullptr; // owned below, or the mesh's shared tree
    std::unique_ptr<btCollisionShape> ownedShape;
    std::shared_ptr<TriangleMeshData> mesh;
    // Static actors give every shape its own collision object (the edge correction needs the mesh
    // as the object's root shape).
    std::unique_ptr<btCollisionObject> staticObject;
};

} // namespace vex::nx
