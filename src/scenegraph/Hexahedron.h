// A convex solid with eight corners and six four-sided faces, numbered as a box's: bit 0 of a corner's
// index picks the high x side, bit 1 the high y side and bit 2 the high z side. A box under a model
// matrix and the camera's view volume (the clip cube under the inverse camera matrix) both have this shape.
// In double precision: a view volume reaches a thousand units while its near face is a hundredth wide.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstddef>

namespace vex::scenegraph {

class Hexahedron {
public:
    // At most this many corners per cut face: a convex quadrilateral gains at most one corner per plane.
    static constexpr int kMaxFaceCorners = 4 + 6;

    // The points of a common part, held in place: the shadow pass asks for hundreds a frame, and none of
    // them touches the heap.
    class Points {
    public:
        static constexpr int kCapacity = 2 * 6 * kMaxFaceCorners;
        const glm::dvec3* begin() const { return points.data(); }
        const glm::dvec3* end() const { return points.data() + count; }
        bool empty() const { return count == 0; }
        std::size_t size() const { return count; }
        void push_back(const glm::dvec3& point) { points[count++] = point; }

    private:
        std::array<glm::dvec3, kCapacity> points;
        std::size_t count = 0;
    };

    // The corners must make a convex solid of some volume.
    explicit Hexahedron(const std::array<glm::dvec3, 8>& corners);
    // The box from low to high under model, widened a little where it is flat (a flat box has no volume).
    static Hexahedron box(const glm::mat4& model, const glm::vec3& low, const glm::vec3& high);
    // What the camera matrix (projection x view) shows: the clip cube taken back to world space.
    static Hexahedron viewVolume(const glm::mat4& camera);

    const std::array<glm::dvec3, 8>& corners() const { return points; }
    // Points whose convex hull is the part both solids enclose; empty when they do not meet.
    Points intersection(const Hexahedron& other) const;

private:
    // Inside is where dot(normal, point) <= offset; normals are of unit length, pointing out.
    struct Plane {
        glm::dvec3 normal;
        double offset;
    };

    // The corners of each face of this solid that lie within other, faces cut where they leave it.
    void appendFacesWithin(const Hexahedron& other, Points& out) const;

    std::array<glm::dvec3, 8> points;
    std::array<Plane, 6> planes;
};

} // namespace vex::scenegraph
