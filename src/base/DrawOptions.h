// How the frame is drawn, as the function keys set it: lines instead of faces, buffer objects or client
// arrays, and whether sub-models the camera cannot see are skipped.
#pragma once

namespace vex {

struct DrawOptions {
    bool wireframe = false;
    bool useVBO = true;
    bool frustumCulling = true;

    bool operator==(const DrawOptions&) const = default;
};

} // namespace vex
