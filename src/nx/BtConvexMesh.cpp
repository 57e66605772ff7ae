#include "nx/BtConvexMesh.h"

#include "nx/ConvexPrecook.h"
#include "nx/CookedFormat.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btConvexHullComputer.h>

namespace vex::nx {

namespace {
// Bullet's default margin, reduced for hulls too small to keep it.
constexpr btScalar kHullMargin = 0.04f;
constexpr btScalar kMarginClamp = 0.25f;     // at most this share of the inner radius
constexpr btScalar kSmallestMargin = 0.001f; // margin 0 lets hulls fall through meshes
} // namespace

bool Hull::solid() const { return vertices.size() >= 4 && faceCount >= 4 && volume >= kMinimumHullVolume; }

std::vector<float> Hull::packedVertices() const {
    std::vector<float> packed;
    packed.reserve(vertices.size() * 3);
    for (const btVector3& vertex : vertices) packed.insert(packed.end(), {vertex.x(), vertex.y(), vertex.z()});
    return packed;
}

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
    return ConvexPrecook::instance().mesh(points);
}

std::unique_ptr<BtConvexMesh> BtConvexMesh::build(const std::vector<float>& points) {
    const int count = static_cast<int>(points.size() / 3);
    Hull hull = computeHull(points.data(), 12, count);
    if (!hull.solid()) return nullptr;

    auto mesh = std::make_unique<BtConvexMesh>();
    mesh->vertices = hull.vertices;
    mesh->centroid = hull.centroid;
    mesh->volume = hull.volume;
    btConvexHullComputer shrunk;
    mesh->margin = shrunk.compute(points.data(), 12, count, kHullMargin, kMarginClamp);
    if (mesh->margin < kSmallestMargin || shrunk.vertices.size() < 4) {
        mesh->margin = kSmallestMargin;
        shrunk.compute(points.data(), 12, count, kSmallestMargin, 0);
    }
    for (int i = 0; i < shrunk.vertices.size(); ++i) mesh->shrunkCentred.push_back(shrunk.vertices[i] - mesh->centroid);
    mesh->graph = HullGraph::of(shrunk, mesh->shrunkCentred);
    // A hull shape of these points as every shape on the mesh builds it, asked for its faces.
    btConvexHullShape shape;
    for (const btVector3& point : mesh->shrunkCentred) shape.addPoint(point, false);
    shape.recalcLocalAabb();
    shape.initializePolyhedralFeatures();
    if (const btConvexPolyhedron* faces = shape.getConvexPolyhedron()) mesh->faces = *faces;
    return mesh;
}

} // namespace vex::nx
