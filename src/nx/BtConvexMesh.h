// A cooked convex hull: its vertices, centroid and volume, the points shrunk by the collision margin
// so that the rounded shape Bullet builds ends where the hull does, and the faces of those points.
#pragma once

#include "nx/BtHullShape.h"
#include "nx/NxPhysicsSDK.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <LinearMath/btVector3.h>

#include <memory>
#include <vector>

namespace vex::nx {

// The hull of a point set with its volume and centroid.
struct Hull {
    std::vector<btVector3> vertices;
    int faceCount = 0;
    btScalar volume = 0;
    btVector3 centroid{0, 0, 0};

    // Whether it is a solid: Bullet's hull never fails, even for one point or a flat quad.
    bool solid() const;
    // The vertices as cooking stores them, 3 floats each.
    std::vector<float> packedVertices() const;
};

class BtConvexMesh : public NxConvexMesh {
public:
    static Hull computeHull(const float* points, int strideBytes, int count);

    // Reads the cooked bytes; null when they are not a cooked convex mesh or make no solid.
    static std::unique_ptr<BtConvexMesh> read(const NxStream& stream);
    // The mesh of cooked hull vertices (3 floats each); null when they make no solid.
    static std::unique_ptr<BtConvexMesh> build(const std::vector<float>& points);
    NxU32 getNbVertices() const override { return static_cast<NxU32>(vertices.size()); }
    NxReal getVolume() const override { return volume; }

    std::vector<btVector3> vertices;       // in the cooked frame
    btVector3 centroid{0, 0, 0};           // centre of volume, cooked frame
    btScalar volume = 0;
    std::vector<btVector3> shrunkCentred;  // shrunk by margin, relative to the centroid
    btScalar margin = 0;
    HullGraph graph; // of shrunkCentred: the paths its shapes' support climbs take
    // The faces, edges and planes Bullet's hull shape of shrunkCentred works out for its collisions:
    // once per mesh, so that its shapes only copy them.
    btConvexPolyhedron faces;
};

} // namespace vex::nx
