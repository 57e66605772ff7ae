// A cooked convex hull: its vertices, centroid and volume, and the points shrunk by the collision
// margin so that the rounded shape Bullet builds ends where the hull does.
#pragma once

#include "nx/NxPhysicsSDK.h"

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
};

class BtConvexMesh : public NxConvexMesh {
public:
    static Hull computeHull(const float* points, int strideBytes, int count);

    static std::unique_ptr<BtConvexMesh> read(const NxStream& stream);
    NxU32 getNbVertices() const override { return static_cast<NxU32>(vertices.size()); }
    NxReal getVolume() const override { return volume; }

    std::vector<btVector3> vertices;       // in the cooked frame
    btVector3 centroid{0, 0, 0};           // centre of volume, cooked frame
    btScalar volume = 0;
    std::vector<btVector3> shrunkCentred;  // shrunk by margin, relative to the centroid
    btScalar margin = 0;
};

} // namespace vex::nx
