// A convex hull shape that finds its support point by climbing the hull's edges, instead of testing every
// point as Bullet's own hull shape does: the same points, the same support (a vertex no neighbour of which
// lies farther along a direction lies farthest along it), in a few steps from a point already near it.
#pragma once

#include <BulletCollision/CollisionShapes/btPolyhedralConvexShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <vector>

namespace vex::nx {

// The paths over a hull: the edges as lists of neighbours (those of point i are neighbours[firsts[i]]
// .. neighbours[firsts[i + 1] - 1]) and, for each cell of a cube map of directions, the point farthest
// along the cell's middle, where a climb for a direction in that cell starts near its end.
struct HullGraph {
    static constexpr int kCellsPerSide = 8;
    static constexpr int kCells = 6 * kCellsPerSide * kCellsPerSide;

    std::vector<int> firsts;
    std::vector<int> neighbours;
    std::vector<int> cellStarts; // kCells entries, or none for no points

    // The graph of a computed hull whose vertices, in their order, are these points (moved as a whole):
    // the computer's own edges, since a hull computed again from the points (which the computer rounds
    // to a grid) would join them a little differently.
    static HullGraph of(const btConvexHullComputer& hull, const std::vector<btVector3>& points);
    // The cube-map cell of a direction; -1 for the zero direction (or one that is not a number).
    static int cell(const btVector3& direction);
};

class BtHullShape : public btPolyhedralConvexAabbCachingShape {
public:
    // The points must be the vertices of a convex hull and the edges that hull's. As with Bullet's hull
    // shape, recalcLocalAabb must run before use; the box it keeps holds the margin set at that time.
    // Not scaled.
    BtHullShape(std::vector<btVector3> points, HullGraph graph);

    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override;
    void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* supports,
                                                           int count) const override;
    int getNumVertices() const override { return static_cast<int>(points.size()); }
    void getVertex(int i, btVector3& vertex) const override { vertex = points[i]; }
    int getNumEdges() const override { return 0; }
    void getEdge(int, btVector3&, btVector3&) const override {}
    int getNumPlanes() const override { return 0; }
    void getPlane(btVector3&, btVector3&, int) const override {}
    bool isInside(const btVector3&, btScalar) const override { return false; }
    const char* getName() const override { return "Hull"; }

private:
    // The index of a point farthest along the direction.
    int farthest(const btVector3& direction) const;

    std::vector<btVector3> points;
    HullGraph graph;
    mutable int last = 0; // the last support found: where a climb in nearly the same direction is short
};

} // namespace vex::nx
