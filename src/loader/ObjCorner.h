// One triangle corner as an OBJ face writes it: 1-based indices into the vertices, texture vertices and
// normals read so far, 0 where the corner names none.
#pragma once

#include <cstdint>

namespace vex::loader {

struct ObjCorner {
    int32_t vertex = 0;
    int32_t textureVertex = 0;
    int32_t normal = 0;
    bool operator==(const ObjCorner&) const = default;
};

} // namespace vex::loader
