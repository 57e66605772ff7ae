// Where a mostly transparent picture stretched over the window shows: the rectangles to draw it in, so
// that the wide clear parts (the middle of a vignette) cost no work per pixel. Pure arithmetic on the
// picture's alpha; the renderer draws the result.
#pragma once

#include <vector>

namespace vex::scenegraph {

// Texels [left, right) x [bottom, top) of the picture; row 0 is its bottom row.
struct TexelRect {
    int left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const TexelRect&) const = default;
};

class OverlayCover {
public:
    // Rows looked at together: each band of rows leaves out one clear run of columns.
    static constexpr int kBandRows = 8;
    // A clear run narrower than this is drawn anyway: two rectangles would save too little.
    static constexpr int kShortestGap = 16;

    // The rectangles that hold every texel a filtered read of the picture can see as not clear, from
    // its alpha (width x height bytes, bottom row first). A pixel outside them reads only texels of
    // alpha 0, away from the picture's edges, so it would draw nothing there. No texel is in two of them.
    // Bands of rows with different clear runs share a rectangle as wide as they all reach, which keeps
    // the diagonals between each rectangle's two triangles short.
    static std::vector<TexelRect> visibleRects(const std::vector<unsigned char>& alpha, int width, int height);

    // Two triangles per rectangle with the picture stretched over the window: the corners' positions
    // (x, y in normalised device coordinates), as float pairs. The overlay's program finds each pixel's
    // texel from its window position, so the corners carry no texture coordinates.
    static std::vector<float> triangles(const std::vector<TexelRect>& rects, int width, int height);
};

} // namespace vex::scenegraph
