// Draws the HUD's shapes (hud::HudCanvas) over the level's frame with "hudShader", between the toon
// pass and the texts; the canvas is empty again after each draw. Creating it touches no GL.
#pragma once

#include "base/Singleton.h"
#include "hud/HudCanvas.h"

namespace vex::scenegraph {

class HudPainter : public Singleton<HudPainter> {
public:
    // What the frame in progress draws; the window size comes from the renderer's.
    hud::HudCanvas& canvas() { return shapes; }
    // Draws the canvas (loading the program and making the buffer the first time) and empties it.
    void draw();
    // Deletes the buffer; at shutdown, while the context is current.
    void release();

private:
    friend class Singleton<HudPainter>;
    HudPainter() = default;

    hud::HudCanvas shapes;
    unsigned program = 0, buffer = 0;
    int vertexLocation = -1, colourLocation = -1;
};

} // namespace vex::scenegraph
