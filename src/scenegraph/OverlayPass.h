// The transparent picture ("cake") drawn over every level frame, through "textureTransparent", only on
// the triangles that cover where the picture is not clear (OverlayCover): its clear middle would be read
// and discarded pixel by pixel.
#pragma once

#include <vector>

namespace vex::scenegraph {

class OverlayPass {
public:
    // Loads the picture and the program and lays the triangles over what the picture shows, stretched over
    // a window of width x height pixels.
    void init(int width, int height);
    // Deletes the triangles' buffer.
    void release();
    // Draws the picture on its triangles over the bound frame buffer; blending tells the program whether
    // GL blends what it draws.
    void draw(bool blending);

    // The triangles to draw the picture on: corner positions in window coordinates (-1..1), two floats a
    // corner, as OverlayCover::triangles lays them out.
    void setCover(const std::vector<float>& triangles);
    int corners() const { return cornerCount; }

private:
    unsigned int texture = 0, program = 0, buffer = 0;
    int textureLocation = -1, blendingLocation = -1, texelsPerPixelLocation = -1, vertexLocation = -1;
    // Picture texels per window pixel, across and up: each pixel reads the texel its centre lies in.
    float texelsPerPixel[2] = {1.0f, 1.0f};
    int cornerCount = 0;
};

} // namespace vex::scenegraph
