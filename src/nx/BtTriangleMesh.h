// A cooked static triangle mesh: its arrays, the bounding-volume tree over them and the edge data
// that keeps bodies from bouncing on the seams between its triangles.
#pragma once

#include "nx/NxPhysicsSDK.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <memory>
#include <vector>

namespace vex::nx {

// Shared by the mesh object and every shape built on it: Bullet's arrays do not copy.
struct TriangleMeshData {
    std::vector<float> points;    // 3 per vertex
    std::vector<int> indices;     // 3 per triangle
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<btTriangleInfoMap> edgeInfo;

    // Unit normal of triangle index in the mesh's own frame (counter-clockwise front).
    btVector3 faceNormal(int triangle) const;
};

class BtTriangleMesh : public NxTriangleMesh {
public:
    // Reads the cooked bytes; null data when they are not a cooked triangle mesh.
    static std::unique_ptr<BtTriangleMesh> read(const NxStream& stream);
    NxU32 getNbVertices() const override { return static_cast<NxU32>(data->points.size() / 3); }
    NxU32 getNbTriangles() const override { return static_cast<NxU32>(data->indices.size() / 3); }

    std::shared_ptr<TriangleMeshData> data;
};

} // namespace vex::nx
