#include "scenegraph/TextRenderer.h"

#include "platform/BindingCache.h"
#include "scenegraph/GlyphOutline.h"
#include "scenegraph/GlyphRasteriser.h"
#include "scenegraph/MipChain.h"
#include "scenegraph/ScreenQuad.h"
#include "scenegraph/ShaderLoader.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace vex::scenegraph {

namespace {

using platform::BindingCache;

BindingCache& bindings() { return BindingCache::instance(); }

// Glyph advance in half-cell widths.
constexpr float kGlyphAdvance = 1.5f;

// The glyph's ink, outline and shadow (GlyphOutline) in red, green and blue, which the font program would
// otherwise gather from ten reads per pixel, and their mipmap chain, built on the CPU: without the
// driver's blit per glyph, which cost most of the glyphs' start-up time on llvmpipe. Plain bytes: Mesa
// stores the generic compressed formats of more than one channel as RGTC or LATC, which blur the ink and
// cost a decode on every read.
void uploadGlyph(const std::vector<unsigned char>& glyph, int size) {
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // the small levels have rows of 3 and 6 bytes
    const std::vector<unsigned char> baked = GlyphOutline::inkOutlineShadow(glyph, size, size);
    const MipChain chain(baked.data(), size, size, 3, 3 * size);
    for (std::size_t lod = 0; lod < chain.levels().size(); ++lod) {
        const MipChain::Level& level = chain.levels()[lod];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(lod), GL_RGB8, level.width, level.height, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, level.texels.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 1);
}

} // namespace

void TextRenderer::init(int width) {
    cell = TextLayout::cellSize(width);
    const GlyphAtlas atlas = GlyphRasteriser(kFontFile, cell).atlas();
    bindings().enable(GL_TEXTURE_2D);
    glGenTextures(TextLayout::kGlyphCount, glyphTextures);
    for (int index = 0; index < TextLayout::kGlyphCount; ++index) {
        bindings().bindTexture(0, GL_TEXTURE_2D, glyphTextures[index]);
        uploadGlyph(atlas.glyphs[index], cell);
    }
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);

    program = loader::ShaderLoader::instance().getProgram("fontShader", "fontShader", "");
    textTexLocation = glGetUniformLocation(program, "textTex");
    positionLocation = glGetUniformLocation(program, "position");
    colorLocation = glGetUniformLocation(program, "color");
    blendingLocation = glGetUniformLocation(program, "blending");
    vertexLocation = glGetAttribLocation(program, "vertex");
    textureVertexLocation = glGetAttribLocation(program, "textureVertex");
    textLayout.columnTop = TextLayout::kFirstLineY;
}

void TextRenderer::release() {
    bindings().bindTexture(bindings().activeUnit, GL_TEXTURE_2D, 0);
    bindings().deleteTextures(TextLayout::kGlyphCount, glyphTextures);
}

void TextRenderer::addText(const std::string& text, float x, float y, float lifetime, float r, float g, float b,
                           float divisor) {
    textLayout.addText(text, x, y, lifetime, r, g, b, divisor);
}

void TextRenderer::addMessage(const std::string& text, float lifetime, float r, float g, float b, float divisor) {
    textLayout.addMessage(text, lifetime, r, g, b, divisor);
}

void TextRenderer::clear() { textLayout.clear(cell); }

void TextRenderer::update(float dt) { textLayout.update(dt); }

void TextRenderer::draw(const ScreenQuad& quad, bool blending) {
    if (textLayout.texts.empty()) return;
    quad.bind();
    ScreenQuad::selectProgram(program);
    bindings().uniform1i(program, blendingLocation, blending ? 1 : 0);
    ScreenQuad::enableAttributes(vertexLocation, textureVertexLocation, ScreenQuad::kTextureOffset);
    bindings().uniform1i(program, textTexLocation, 0);
    for (const TextEntry* shown : textLayout.shownTexts()) {
        const TextEntry& entry = *shown;
        const float colour[3] = {entry.r, entry.g, entry.b};
        bindings().uniform3fv(program, colorLocation, colour);
        float pen = entry.x;
        for (char character : entry.text) {
            const int glyph = TextLayout::glyphIndex(character);
            if (glyph >= 0) {
                const glm::mat4 placement =
                    glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(pen, entry.y, 0.0f)),
                               glm::vec3(entry.charWidth, entry.charHeight, 1.0f));
                bindings().uniformMatrix4fv(program, positionLocation, glm::value_ptr(placement));
                bindings().bindTexture(0, GL_TEXTURE_2D, glyphTextures[glyph]);
                quad.drawElements();
            }
            pen += kGlyphAdvance * entry.charWidth;
        }
    }
    ScreenQuad::disableAttributes(vertexLocation, textureVertexLocation);
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);
}

} // namespace vex::scenegraph
