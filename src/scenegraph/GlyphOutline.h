// Where a glyph's dark outline and soft shadow fall, worked out once when its texture is made, so that
// the font program reads a glyph pixel once instead of once for the ink and once for each of the
// outline's and the shadow's taps. Pure computation on the glyph's cell: safe on any thread.
#pragma once

#include <vector>

namespace vex::scenegraph {

class GlyphOutline {
public:
    // The outline is the ink spread over eight neighbours this far away, in cells: about a twentieth of
    // a glyph's height.
    static constexpr float kReach = 0.035f;
    // The shadow is the ink seen this far off, in cells: it falls below and to the right.
    static constexpr float kShadowOffsetX = -0.035f, kShadowOffsetY = 0.045f;

    // From a glyph's coverage (width x height bytes, bottom row first), three bytes a texel:
    // the ink itself, the outline (the most ink of the eight taps round the texel) and the shadow (the ink
    // at the shadow's offset). Each tap is what a linear read of the coverage gives there, with the clear
    // border beyond its edges that the glyph textures clamp to.
    static std::vector<unsigned char> inkOutlineShadow(const std::vector<unsigned char>& ink, int width, int height);
};

} // namespace vex::scenegraph
