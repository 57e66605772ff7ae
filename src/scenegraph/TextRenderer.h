// The on-screen texts: the entries of a TextLayout, drawn a glyph at a time with the font program and the
// glyph textures uploaded from a GlyphRasteriser's cells. Runs on the thread that holds the GL context.
#pragma once

#include "scenegraph/TextLayout.h"

#include <string>

namespace vex::scenegraph {

class ScreenQuad;

class TextRenderer {
public:
    // Where the font is read from.
    static constexpr const char* kFontFile = "./fonts/FreeUniversal-Bold.ttf";

    // The window's size, which the texts' places and sizes are worked out for.
    void setScreenSize(int width, int height) { textLayout.setScreenSize(width, height); }
    // Glyph textures for a window width pixels wide (cells of TextLayout::cellSize(width)) and the font
    // program; a FreeType failure ends the game (code 14).
    void init(int width);
    // Deletes the glyph textures.
    void release();

    // See TextLayout for the coordinates.
    void addText(const std::string& text, float x, float y, float lifetime, float r, float g, float b, float divisor);
    void addMessage(const std::string& text, float lifetime, float r, float g, float b, float divisor);
    void clear();
    void update(float dt);
    // Draws every shown entry over the bound frame buffer; blending tells the font program whether GL
    // blends what it draws.
    void draw(const ScreenQuad& quad, bool blending);

    const TextLayout& layout() const { return textLayout; }
    // Side of a glyph cell in pixels (0 before init).
    int cellSize() const { return cell; }
    unsigned int glyphTexture(int index) const { return glyphTextures[index]; }

private:
    unsigned int glyphTextures[TextLayout::kGlyphCount] = {};
    int cell = 0;
    unsigned int program = 0;
    int textTexLocation = -1, positionLocation = -1, colorLocation = -1, blendingLocation = -1;
    int vertexLocation = -1, textureVertexLocation = -1;
    TextLayout textLayout;
};

} // namespace vex::scenegraph
