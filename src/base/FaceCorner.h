// One corner of a triangle as an OBJ "f" statement names it: 1-based indices into the vertices, texture
// vertices and normals read so far, 0 where the corner names none. The OBJ reader hands these on and the
// scene graph's sub-models keep them until they flatten their lists.
#pragma once

#include <cstdint>

namespace vex {

struct FaceCorner {
    int32_t vertex = 0;
    int32_t textureVertex = 0;
    int32_t normal = 0;
    bool operator==(const FaceCorner&) const = default;
};

} // namespace vex
