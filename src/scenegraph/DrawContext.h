// What a draw of the scene graph hands down the tree, unchanged from node to node: the pass, the programs
// of the depth and shadow passes, how the frame draws (the function keys' DrawOptions) and, in a shadow
// pass that gathers its casters, the pass they are handed to instead of being drawn and whether the
// subtree below moves (a node that moves or goes between frames hands its subtree a copy that says so).
#pragma once

#include "base/DrawOptions.h"

namespace vex::scenegraph {

class ShadowPass;

// The passes of draw, by their numbers: 0 the depth (outline) pass with the outline program, 1 the colour
// pass with each material's program. The shadow pass goes through drawGeometry instead.
enum class RenderPass : int { Depth = 0, Color = 1 };

struct DrawContext {
    RenderPass pass = RenderPass::Color;
    unsigned int outlineProgram = 0;   // "outlineShader", of the depth pass
    unsigned int shadowmapProgram = 0; // "shadowmapShader", of the shadow pass
    DrawOptions options;
    // Set while the shadow pass gathers its casters: drawGeometry hands the sub-models to it.
    ShadowPass* shadowCasters = nullptr;
    // Set below what moves or goes: the creature, loose bodies and meals. The rest of the level stands
    // still, and the shadow pass draws it once for many frames.
    bool movingCasters = false;
};

} // namespace vex::scenegraph
