#include "scenegraph/Hexahedron.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <algorithm>

namespace vex::scenegraph {

namespace {

// The corners of each face, in order round it: low x, high x, low y, high y, low z, high z.
constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
// Points this close outside a plane (in world units) count as inside: the cut stays on the safe side.
constexpr double kTolerance = 1e-9;

// A face as it is cut, its corners in order round it.
struct Polygon {
    std::array<glm::dvec3, Hexahedron::kMaxFaceCorners> corners;
    int count = 0;
};

// The part of polygon on the inside of the plane through normal . p = offset (Sutherland-Hodgman), into
// kept. False when rounding made the polygon so far from convex that the cut would not fit.
bool clip(const Polygon& polygon, const glm::dvec3& normal, double offset, Polygon& kept) {
    kept.count = 0;
    for (int i = 0; i < polygon.count; ++i) {
        const glm::dvec3& from = polygon.corners[i];
        const glm::dvec3& to = polygon.corners[(i + 1) % polygon.count];
        const double a = glm::dot(normal, from) - offset, b = glm::dot(normal, to) - offset;
        const bool inside = a <= kTolerance, crosses = inside != (b <= kTolerance);
        if (kept.count + inside + crosses > Hexahedron::kMaxFaceCorners) return false;
        if (inside) kept.corners[kept.count++] = from;
        if (crosses) kept.corners[kept.count++] = from + (to - from) * (a / (a - b));
    }
    return true;
}

} // namespace

Hexahedron::Hexahedron(const std::array<glm::dvec3, 8>& corners) : points(corners) {
    glm::dvec3 centre(0.0);
    for (const glm::dvec3& corner : points) centre += corner / 8.0;
    for (int face = 0; face < 6; ++face) {
        // Newell's normal: sound for a quadrilateral whose corners are not quite in one plane.
        glm::dvec3 normal(0.0), middle(0.0);
        for (int i = 0; i < 4; ++i) {
            const glm::dvec3& a = points[kFaces[face][i]];
            const glm::dvec3& b = points[kFaces[face][(i + 1) % 4]];
            normal += glm::dvec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
            middle += a / 4.0;
        }
        normal = glm::normalize(normal);
        if (glm::dot(normal, centre - middle) > 0.0) normal = -normal;
        // The plane through the face's outermost corner, so a warped face keeps its whole solid inside.
        double offset = glm::dot(normal, middle);
        for (int i = 0; i < 4; ++i) offset = std::max(offset, glm::dot(normal, points[kFaces[face][i]]));
        planes[face] = {normal, offset};
    }
}

Hexahedron Hexahedron::box(const glm::mat4& model, const glm::vec3& low, const glm::vec3& high) {
    const glm::dvec3 size = glm::dvec3(high) - glm::dvec3(low);
    const double widening = 1e-4 * std::max({size.x, size.y, size.z, 1e-2});
    const glm::dvec3 from = glm::dvec3(low) - widening, to = glm::dvec3(high) + widening;
    const glm::dmat4 matrix(model);
    std::array<glm::dvec3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[i] = glm::dvec3(matrix * glm::dvec4(i & 1 ? to.x : from.x, i & 2 ? to.y : from.y,
                                                    i & 4 ? to.z : from.z, 1.0));
    return Hexahedron(corners);
}

Hexahedron Hexahedron::viewVolume(const glm::mat4& camera) {
    const glm::dmat4 toWorld = glm::inverse(glm::dmat4(camera));
    std::array<glm::dvec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const glm::dvec4 world = toWorld * glm::dvec4(i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0, 1.0);
        corners[i] = glm::dvec3(world) / world.w;
    }
    return Hexahedron(corners);
}

Hexahedron::Points Hexahedron::intersection(const Hexahedron& other) const {
    // Each corner of the common part lies on a face of one solid and within the other: it is a corner of
    // that face cut by the other's planes.
    Points out;
    appendFacesWithin(other, out);
    other.appendFacesWithin(*this, out);
    return out;
}

void Hexahedron::appendFacesWithin(const Hexahedron& other, Points& out) const {
    // Which corners lie inside which of the other's planes, once for all six faces: a face with every
    // corner inside a plane is not cut by it, and one with every corner outside a plane lies wholly
    // outside the other solid. Only the planes a face straddles cut it, in the same order as ever.
    unsigned insidePlanes[8] = {};
    for (int corner = 0; corner < 8; ++corner)
        for (int plane = 0; plane < 6; ++plane)
            if (glm::dot(other.planes[plane].normal, points[corner]) - other.planes[plane].offset <= kTolerance)
                insidePlanes[corner] |= 1u << plane;
    for (const auto& face : kFaces) {
        const unsigned insideAll = insidePlanes[face[0]] & insidePlanes[face[1]] & insidePlanes[face[2]] &
                                   insidePlanes[face[3]];
        const unsigned insideAny = insidePlanes[face[0]] | insidePlanes[face[1]] | insidePlanes[face[2]] |
                                   insidePlanes[face[3]];
        if (insideAny != 0x3f) continue; // every corner outside one plane
        Polygon cut[2];
        cut[0].count = 4;
        for (int i = 0; i < 4; ++i) cut[0].corners[i] = points[face[i]];
        int current = 0;
        for (int plane = 0; plane < 6; ++plane) {
            if (insideAll & (1u << plane)) continue;
            if (!clip(cut[current], other.planes[plane].normal, other.planes[plane].offset, cut[1 - current])) {
                // The whole face instead: more than the common part, never less.
                cut[current].count = 4;
                for (int i = 0; i < 4; ++i) cut[current].corners[i] = points[face[i]];
                break;
            }
            current = 1 - current;
            if (cut[current].count == 0) break;
        }
        for (int i = 0; i < cut[current].count; ++i) out.push_back(cut[current].corners[i]);
    }
}

} // namespace vex::scenegraph
