#include "nx/BtConvexMesh.h"

#include "nx/CookedFormat.h"

#include <LinearMath/btConvexHullComputer.h>

namespace vex::nx {

namespace {
// Bullet's default margin, reduced for hulls too small to keep it.
constexpr btScalar kHullMargin = 0.04f;
constexpr btScalar kMarginClamp = 0.25f;     // at most this share of the inner radius
constexpr btScalar kSmallestMargin = 0.001f; // margin 0 lets hulls fall through meshes
} // namespace

Hull BtConvexMesh::computeHull(const float* points, int strideBytes, int count) {
    Hull hull;
    btConvexHullComputer computer;
    computer.compute(points, strideBytes, count, 0, 0);
    for (int i = 0; i < computer.vertices.size(); ++i) hull.vertices.push_back(computer.vertices[i]);
    hull.faceCount = computer.faces.size();
    if (hull.vertices.empty()) return hull;
    // Volume and centroid from the tetrahedra between a corner and every face's fan.
    const btVector3 apex = hull.vertices[0];
    btVector3 weighted(0, 0, 0);
    for (int f = 0; f < computer.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
        const btVector3& a = computer.vertices[first->getSourceVertex()];
        const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
        while (edge->getTargetVertex() != first->getSourceVertex()) {
            const btVector3& b = computer.vertices[edge->getSourceVertex()];
            const btVector3& c = computer.vertices[edge->getTargetVertex()];
            btScalar six = (a - apex).dot((b - apex).cross(c - apex));
            hull.volume += six / 6;
            weighted += (apex + a + b + c) * (six / 24);
            edge = edge->getNextEdgeOfFace();
        }
    }
    if (hull.volume > 0) hull.centroid = weighted / hull.volume;
    return hull;
}

std::unique_ptr<BtConvexMesh> BtConvexMesh::read(const NxStream& stream) {
    if (stream.readDword() != kCookedMagic || stream.readDword() != kCookedVersion ||
        stream.readDword() != kCookedConvexMesh)
        return nullptr;
    NxU32 count = stream.readDword();
    if (count > kMaxCookedCount) return nullptr;
    std::vector<float> points(count * 3);
    for (float& value : points) value = stream.readFloat();
    Hull hull = computeHull(points.data(), 12, static_cast<int>(count));
    if (hull.vertices.size() < 4 || hull.faceCount < 4 || hull.volume < kMinimumHullVolume) return nullptr;

    auto mesh = std::make_unique<BtConvexMesh>();
    mesh->vertices = hull.vertices;
    mesh->centroid = hull.centroid;
    mesh->volume = hull.volume;
    btConvexHullComputer shrunk;
    mesh->margin = shrunk.compute(points.data(), 12, static_cast<int>(count), kHullMargin, kMarginClamp);
    if (mesh->margin < kSmallestMargin || shrunk.vertices.size() < 4) {
        mesh->margin = kSmallestMargin;
        shrunk.compute(points.data(), 12, static_cast<int>(count), kSmallestMargin, 0);
    }
    for (int i = 0; i < shrunk.vertices.size(); ++i) mesh->shrunkCentred.push_back(shrunk.vertices[i] - mesh->centroid);
    return mesh;
}

} // namespace vex::nx
