#include "nx/BtHullShape.h"

#include <algorithm>
#include <cmath>

namespace vex::nx {

namespace {

// The point farthest along a direction among those with edges (all of them when none has any), by
// testing each.
int farthestOf(const std::vector<btVector3>& points, const HullGraph& graph, const btVector3& direction) {
    const bool anyEdges = !graph.neighbours.empty();
    int best = -1;
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        if ((!anyEdges || graph.firsts[i + 1] > graph.firsts[i]) &&
            (best < 0 || points[i].dot(direction) > points[best].dot(direction)))
            best = i;
    return best;
}

// From a point with edges, the point farthest along the direction: on a convex hull a vertex with no
// neighbour farther along a direction is farthest itself, so stepping to the farthest neighbour until
// none is farther ends at the support.
int climb(const std::vector<btVector3>& points, const HullGraph& graph, int at, const btVector3& direction) {
    btScalar reach = points[at].dot(direction);
    for (int from = -1; from != at;) {
        from = at;
        for (int k = graph.firsts[from]; k < graph.firsts[from + 1]; ++k) {
            const int next = graph.neighbours[k];
            if (btScalar d = points[next].dot(direction); d > reach) reach = d, at = next;
        }
    }
    return at;
}

} // namespace

int HullGraph::cell(const btVector3& direction) {
    const int axis = direction.absolute().maxAxis();
    const btScalar major = direction[axis];
    if (!(std::fabs(major) > 0) || !std::isfinite(direction.x() + direction.y() + direction.z())) return -1;
    // The two other components over the major one lie in -1..1: kCellsPerSide steps each.
    const btScalar scale = (kCellsPerSide / btScalar(2)) / std::fabs(major);
    auto step = [&](int other) {
        const int at = static_cast<int>(direction[(axis + other) % 3] * scale + kCellsPerSide / btScalar(2));
        return std::clamp(at, 0, kCellsPerSide - 1);
    };
    return ((axis * 2 + (major < 0)) * kCellsPerSide + step(1)) * kCellsPerSide + step(2);
}

HullGraph HullGraph::of(const btConvexHullComputer& hull, const std::vector<btVector3>& points) {
    const int count = static_cast<int>(points.size());
    HullGraph graph;
    graph.firsts.assign(count + 1, 0);
    if (count == 0) return graph;
    std::vector<std::vector<int>> lists(count);
    for (int e = 0; e < hull.edges.size(); ++e) {
        // Each edge comes once in each direction.
        lists[hull.edges[e].getSourceVertex()].push_back(hull.edges[e].getTargetVertex());
    }
    for (int i = 0; i < count; ++i) {
        graph.firsts[i + 1] = graph.firsts[i] + static_cast<int>(lists[i].size());
        graph.neighbours.insert(graph.neighbours.end(), lists[i].begin(), lists[i].end());
    }
    // Each cell's start: the support of its middle direction, each climbed to from the one before.
    graph.cellStarts.resize(kCells);
    int start = -1;
    for (int face = 0; face < 6; ++face)
        for (int u = 0; u < kCellsPerSide; ++u)
            for (int v = 0; v < kCellsPerSide; ++v) {
                const int axis = face / 2;
                btVector3 middle(0, 0, 0);
                middle[axis] = face % 2 ? -1 : 1;
                middle[(axis + 1) % 3] = (u + btScalar(0.5)) * 2 / kCellsPerSide - 1;
                middle[(axis + 2) % 3] = (v + btScalar(0.5)) * 2 / kCellsPerSide - 1;
                start = start < 0 || graph.neighbours.empty() ? farthestOf(points, graph, middle)
                                                              : climb(points, graph, start, middle);
                graph.cellStarts[cell(middle)] = start;
            }
    return graph;
}

BtHullShape::BtHullShape(std::vector<btVector3> hullPoints, HullGraph hullGraph)
    : points(std::move(hullPoints)), graph(std::move(hullGraph)) {
    m_shapeType = CUSTOM_POLYHEDRAL_SHAPE_TYPE;
    if (!graph.cellStarts.empty()) last = graph.cellStarts[0];
}

int BtHullShape::farthest(const btVector3& direction) const {
    if (points.empty()) return -1;
    if (graph.neighbours.empty()) return farthestOf(points, graph, direction);
    // The climb starts from the nearer of the last support and the support of the direction's cell.
    int at = last;
    if (const int cell = HullGraph::cell(direction); cell >= 0) {
        const int start = graph.cellStarts[cell];
        if (points[start].dot(direction) > points[at].dot(direction)) at = start;
    }
    last = climb(points, graph, at, direction);
    return last;
}

btVector3 BtHullShape::localGetSupportingVertexWithoutMargin(const btVector3& direction) const {
    const int index = farthest(direction);
    return index < 0 ? btVector3(0, 0, 0) : points[index];
}

void BtHullShape::batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* supports,
                                                                     int count) const {
    for (int i = 0; i < count; ++i) {
        const int index = farthest(directions[i]);
        supports[i] = index < 0 ? btVector3(0, 0, 0) : points[index];
        // As Bullet's shapes do: the fourth component holds how far along the direction it lies.
        supports[i][3] = index < 0 ? -BT_LARGE_FLOAT : points[index].dot(directions[i]);
    }
}

} // namespace vex::nx
