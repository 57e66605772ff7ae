// The renderer's switches, in one value: the level's function keys flip them and hand the value to SGFBO.
#pragma once

namespace vex::scenegraph {

struct RenderOptions {
    bool wireframe = false;   // F3: the depth and colour passes draw lines
    bool transparency = true; // F9: GL blends what is drawn
    // The colour pass starts from the depth pass's depth and writes none (off: it clears and writes its
    // own, for a test to compare the two). On no key.
    bool reuseDepthPass = true;
    bool operator==(const RenderOptions&) const = default;
};

} // namespace vex::scenegraph
