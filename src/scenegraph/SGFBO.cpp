#include "scenegraph/SGFBO.h"

#include "base/DataFile.h"
#include "base/Log.h"
#include "platform/BindingCache.h"
#include "platform/Input.h"
#include "scenegraph/MipChain.h"
#include "scenegraph/OverlayCover.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/Screenshot.h"
#include "scenegraph/SGPointLight.h"
#include "scenegraph/ShaderLoader.h"
#include "scenegraph/TextureLoader.h"
#include "settings/SettingsManager.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <utility>
#include <vector>

namespace vex::scenegraph {

namespace {

using platform::BindingCache;

BindingCache& bindings() { return BindingCache::instance(); }

// For the programs' "blending" uniform: F9 switches GL blending off and on.
int blendingOn() { return glIsEnabled(GL_BLEND) ? 1 : 0; }

// Full-window quad: four corner positions, then their texture coordinates.
constexpr float kQuadVertices[16] = {-1, -1, 1, -1, 1, 1, -1, 1, 0, 0, 1, 0, 1, 1, 0, 1};
constexpr unsigned int kQuadIndices[4] = {0, 1, 2, 3};
constexpr std::size_t kQuadPositionBytes = 32;
constexpr int kQuadStride = 2 * sizeof(float);

// Glyph advance in half-cell widths.
constexpr float kGlyphAdvance = 1.5f;

void setClampedLinear(int minification) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

unsigned int loadProgram(const char* name) { return loader::ShaderLoader::instance().getProgram(name, name, ""); }

// Copies the rendered bitmap into the cell, centred across and flipped so that row 0 is the bottom row.
// All glyphs share one baseline, placed so that a capital letter is centred up and down: an apostrophe
// then sits high and a comma low, as in print.
void placeGlyph(const FT_Bitmap& bitmap, int top, int baseline, int cell, std::vector<unsigned char>& sharp) {
    std::fill(sharp.begin(), sharp.end(), 0);
    const int columns = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    const int dx = (cell - columns) / 2;
    for (int i = 0; i < rows; ++i) {
        const int row = baseline + top - 1 - i;
        if (row < 0 || row >= cell) continue;
        for (int j = 0; j < columns; ++j) {
            const int column = dx + j;
            if (column < 0 || column >= cell) continue;
            sharp[row * cell + column] = bitmap.buffer[i * bitmap.pitch + j];
        }
    }
}

// Each soft pixel is the mean of the sharp 3 x 3 neighbourhood inside the cell.
void soften(const std::vector<unsigned char>& sharp, int cell, std::vector<unsigned char>& soft) {
    for (int row = 0; row < cell; ++row) {
        for (int column = 0; column < cell; ++column) {
            int sum = 0, count = 0;
            for (int r = row - 1; r <= row + 1; ++r) {
                for (int c = column - 1; c <= column + 1; ++c) {
                    if (r < 0 || r >= cell || c < 0 || c >= cell) continue;
                    sum += sharp[r * cell + c];
                    ++count;
                }
            }
            soft[row * cell + column] = static_cast<unsigned char>(sum / count);
        }
    }
}

// The glyph and its mipmap chain, built on the CPU: without the driver's blit per glyph, which cost most of
// the glyphs' start-up time on llvmpipe.
void uploadGlyph(const std::vector<unsigned char>& glyph, int size) {
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // the small levels have rows of 1 and 2 bytes
    const MipChain chain(glyph.data(), size, size, 1, size);
    for (std::size_t lod = 0; lod < chain.levels().size(); ++lod) {
        const MipChain::Level& level = chain.levels()[lod];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(lod), GL_COMPRESSED_ALPHA, level.width, level.height, 0,
                     GL_ALPHA, GL_UNSIGNED_BYTE, level.texels.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// Rasterises the glyph of a character code; the caller frees it with FT_Done_Glyph.
constexpr const char* kFontPath = "./fonts/FreeUniversal-Bold.ttf";

FT_BitmapGlyph rasterise(FT_Face face, int code) {
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT)) {
        logError("Font %s: the glyph of '%c' cannot be loaded, the file is damaged\n", kFontPath, code);
        fatal(kExitFatal, LogLevel::Emergency, "FreeType load glyph problem!\n");
    }
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
        fatal(kExitFatal, LogLevel::Emergency, "FreeType render glyph problem!\n");
    FT_Glyph glyph;
    if (FT_Get_Glyph(face->glyph, &glyph)) fatal(kExitFatal, LogLevel::Emergency, "FreeType get glyph problem!\n");
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1))
        fatal(kExitFatal, LogLevel::Emergency, "FreeType conversion glyph problem!\n");
    return reinterpret_cast<FT_BitmapGlyph>(glyph);
}

// The cell row of the baseline that centres a capital letter (H) up and down.
int baselineRow(FT_Face face, int cell) {
    FT_BitmapGlyph capital = rasterise(face, 'H');
    const int capHeight = capital->top;
    FT_Done_Glyph(reinterpret_cast<FT_Glyph>(capital));
    return (cell - capHeight) - (cell - capHeight) / 2;
}

// A font cut short can still open and load glyphs that are empty or missing: a letter or digit without
// ink or without a glyph of its own.
bool glyphMissing(FT_Face face, int code, const std::vector<unsigned char>& sharp) {
    if (!std::isalnum(code)) return false;
    return FT_Get_Char_Index(face, code) == 0 || std::none_of(sharp.begin(), sharp.end(), [](unsigned char v) { return v != 0; });
}

void renderGlyph(FT_Face face, int code, int baseline, int cell, std::vector<unsigned char>& sharp,
                 std::vector<unsigned char>& soft) {
    FT_BitmapGlyph glyph = rasterise(face, code);
    placeGlyph(glyph->bitmap, glyph->top, baseline, cell, sharp);
    soften(sharp, cell, soft);
    FT_Done_Glyph(reinterpret_cast<FT_Glyph>(glyph));
}

} // namespace

SGFBO::SGFBO() { logInfo("FBO renderer created\n"); }

SGFBO::~SGFBO() { logInfo("FBO renderer destroyed\n"); }

void SGFBO::loadEntryPoints() {
    generateMipmap = reinterpret_cast<GenerateMipmapFn>(glfwGetProcAddress("glGenerateMipmap"));
    genFramebuffers = reinterpret_cast<GenFn>(glfwGetProcAddress("glGenFramebuffers"));
    bindFramebuffer = reinterpret_cast<BindFn>(glfwGetProcAddress("glBindFramebuffer"));
    genRenderbuffers = reinterpret_cast<GenFn>(glfwGetProcAddress("glGenRenderbuffers"));
    bindRenderbuffer = reinterpret_cast<BindFn>(glfwGetProcAddress("glBindRenderbuffer"));
    renderbufferStorage = reinterpret_cast<RenderbufferStorageFn>(glfwGetProcAddress("glRenderbufferStorage"));
    framebufferTexture2D = reinterpret_cast<FramebufferTexture2DFn>(glfwGetProcAddress("glFramebufferTexture2D"));
    framebufferRenderbuffer =
        reinterpret_cast<FramebufferRenderbufferFn>(glfwGetProcAddress("glFramebufferRenderbuffer"));
    deleteRenderbuffers = reinterpret_cast<DeleteFn>(glfwGetProcAddress("glDeleteRenderbuffers"));
    deleteFramebuffers = reinterpret_cast<DeleteFn>(glfwGetProcAddress("glDeleteFramebuffers"));
    bindings().setFramebufferEntryPoints(bindFramebuffer, bindRenderbuffer);
}

void SGFBO::initFrameBuffer() {
    auto& settings = settings::SettingsManager::instance();
    height = settings.getInt("height");
    width = settings.getInt("width");
    textLayout.setScreenSize(width, height);

    glEnable(GL_TEXTURE_2D);
    glGenTextures(1, &colorTexture);
    bindings().bindTexture(0, GL_TEXTURE_2D, colorTexture);
    setClampedLinear(GL_LINEAR_MIPMAP_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_FLOAT, nullptr);
    // Set after the empty upload: before it, the driver builds a mipmap chain of nothing, which costs
    // more than the rest of the start-up's GL work. presentFrame rebuilds the chain every frame anyway.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 1);
    // The toon pass reads the glow from this level and none below it: the smaller levels would cost a
    // render pass each to rebuild every frame and never be seen.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kGlowLevel);
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);

    genFramebuffers(1, &frameBuffer);
    bindings().bindFramebuffer(frameBuffer);
    genRenderbuffers(1, &depthRenderBuffer);
    bindings().bindRenderbuffer(depthRenderBuffer);
    renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width, height);
    bindings().bindRenderbuffer(0);
    framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderBuffer);
    bindings().bindFramebuffer(0);

    toonProgram = loadProgram("fboToonShader");
    fboTexLocation = glGetUniformLocation(toonProgram, "fboTex");
    fboDepthTexLocation = glGetUniformLocation(toonProgram, "fboDepthTex");
    zNearLocation = glGetUniformLocation(toonProgram, "zNear");
    zFarLocation = glGetUniformLocation(toonProgram, "zFar");

    glGenBuffers(1, &quadVertexBuffer);
    glGenBuffers(1, &quadIndexBuffer);
    bindQuad();

    overlayTexture = loader::TextureLoader::instance().loadTexture2D(true, true, "cake", "png");
    overlayProgram = loadProgram("textureTransparent");
    textureLocation = glGetUniformLocation(overlayProgram, "Texture");
    overlayBlendingLocation = glGetUniformLocation(overlayProgram, "blending");
    overlayVertex = glGetAttribLocation(overlayProgram, "vertex");
    overlayTextureVertex = glGetAttribLocation(overlayProgram, "textureVertex");
    initOverlayCover();

    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuadVertices), nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, kQuadPositionBytes, kQuadVertices);
    glBufferSubData(GL_ARRAY_BUFFER, kQuadPositionBytes, kQuadPositionBytes, kQuadVertices + 8);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kQuadIndices), kQuadIndices, GL_STATIC_DRAW);

    toonVertex = glGetAttribLocation(toonProgram, "vertex");
    toonTextureVertex = glGetAttribLocation(toonProgram, "textureVertex");
}

void SGFBO::initOverlayCover() {
    bindings().bindTexture(0, GL_TEXTURE_2D, overlayTexture);
    int pictureWidth = 0, pictureHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &pictureWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &pictureHeight);
    std::vector<unsigned char> alpha(static_cast<std::size_t>(pictureWidth) * pictureHeight);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);

    const std::vector<TexelRect> rects = OverlayCover::visibleRects(alpha, pictureWidth, pictureHeight);
    const std::vector<float> corners = OverlayCover::triangles(rects, pictureWidth, pictureHeight);
    overlayCorners = static_cast<int>(rects.size() * 6);
    glGenBuffers(1, &overlayBuffer);
    bindings().bindArrayBuffer(overlayBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
                 GL_STATIC_DRAW);
    bindings().bindArrayBuffer(quadVertexBuffer);
}

void SGFBO::initShadowMap() {
    glGenTextures(1, &shadowTexture);
    bindings().bindTexture(0, GL_TEXTURE_2D, shadowTexture);
    setClampedLinear(GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);

    makeDepthOnlyTarget(shadowFrameBuffer, shadowTexture);
    shadowDrawn = kWholeShadowMap; // a new texture holds nothing defined
}

void SGFBO::initDepthBuffer() {
    glGenTextures(1, &depthTexture);
    bindings().bindTexture(0, GL_TEXTURE_2D, depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, width, height, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    setClampedLinear(GL_LINEAR);
    // The toon pass gathers 2 x 2 texels at the window border too: clamped to the edge, the gathers read
    // the edge texels there instead of the border colour, as the texel fetches around them clamp.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);

    makeDepthOnlyTarget(depthFrameBuffer, depthTexture);
}

void SGFBO::makeDepthOnlyTarget(unsigned int& target, unsigned int texture) {
    genFramebuffers(1, &target);
    bindings().bindFramebuffer(target);
    framebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bindings().bindFramebuffer(0);
}

void SGFBO::initText() {
    const int cell = TextLayout::cellSize(width);
    glyphWidth = glyphHeight = cell;

    FT_Library library;
    if (FT_Init_FreeType(&library)) fatal(kExitFatal, LogLevel::Emergency, "FreeType init problem!\n");
    FT_Face face;
    const DataFile::Verdict file = DataFile::check(kFontPath, FileKind::Font);
    if (file != DataFile::Verdict::Readable || FT_New_Face(library, kFontPath, 0, &face)) {
        if (file == DataFile::Verdict::Readable || file == DataFile::Verdict::Missing)
            logError("Font %s cannot be opened by FreeType: %s\n", kFontPath,
                     file == DataFile::Verdict::Missing ? "there is no such file" : "the file is damaged");
        fatal(kExitFatal, LogLevel::Emergency, "FreeType face problem!\n");
    }
    FT_Set_Pixel_Sizes(face, cell, cell);

    std::vector<unsigned char> sharp(cell * cell), soft(cell * cell);
    glEnable(GL_TEXTURE_2D);
    glGenTextures(kGlyphCount, glyphTextures);
    const int baseline = baselineRow(face, cell);
    int missing = 0;
    for (int index = 0; index < kGlyphCount; ++index) {
        renderGlyph(face, TextLayout::glyphCode(index), baseline, cell, sharp, soft);
        if (glyphMissing(face, TextLayout::glyphCode(index), sharp)) ++missing;
        bindings().bindTexture(0, GL_TEXTURE_2D, glyphTextures[index]);
        uploadGlyph(soft, cell);
        setClampedLinear(GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 1);
    }
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (missing > 0) {
        logError("Font %s is damaged: %d of its letters and digits have no glyph\n", kFontPath, missing);
        fatal(kExitFatal, LogLevel::Emergency, "FreeType face problem!\n");
    }

    fontProgram = loadProgram("fontShader");
    textTexLocation = glGetUniformLocation(fontProgram, "textTex");
    positionLocation = glGetUniformLocation(fontProgram, "position");
    colorLocation = glGetUniformLocation(fontProgram, "color");
    fontBlendingLocation = glGetUniformLocation(fontProgram, "blending");
    fontVertex = glGetAttribLocation(fontProgram, "vertex");
    fontTextureVertex = glGetAttribLocation(fontProgram, "textureVertex");
    textLayout.columnTop = TextLayout::kFirstLineY;
}

void SGFBO::initMenu() {
    menuProgram = loadProgram("menuShader");
    menuTexLocation = glGetUniformLocation(menuProgram, "menuTex");
    menuVertex = glGetAttribLocation(menuProgram, "vertex");
    menuTextureVertex = glGetAttribLocation(menuProgram, "textureVertex");
}

void SGFBO::beginShadowPass() {
    bindings().bindFramebuffer(shadowFrameBuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    clearDrawnShadow();
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.1f, 4.0f);
}

void SGFBO::shadowPassDrawsWithin(const ShadowRegion& region) { shadowDrawn = region; }

// Clearing costs the software rasteriser in proportion to the texels cleared: 10 ms of CPU for the whole
// map. The rest of the map still holds the clear value from an earlier frame.
void SGFBO::clearDrawnShadow() {
    const ShadowRegion drawn = std::exchange(shadowDrawn, kWholeShadowMap);
    if (drawn.width <= 0 || drawn.height <= 0) return;
    const bool part = !(drawn == kWholeShadowMap);
    if (part) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(drawn.x, drawn.y, drawn.width, drawn.height);
    }
    glClear(GL_DEPTH_BUFFER_BIT);
    if (part) glDisable(GL_SCISSOR_TEST);
}

void SGFBO::endShadowPass() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    bindings().bindFramebuffer(0);
}

void SGFBO::beginDepthPass() {
    bindings().bindFramebuffer(depthFrameBuffer);
    glViewport(0, 0, width, height);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glCullFace(GL_BACK);
    if (wireframe) glPolygonMode(GL_FRONT, GL_LINE);
}

void SGFBO::endDepthPass() { bindings().bindFramebuffer(0); }

void SGFBO::beginColorPass() {
    bindings().bindFramebuffer(frameBuffer);
    bindings().bindRenderbuffer(depthRenderBuffer);
    glViewport(0, 0, width, height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glCullFace(GL_BACK);
    if (wireframe) {
        glLineWidth(1.0f);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }
    // The depth pass has drawn the same geometry through the same vertex transform: with its depth in place
    // and left unwritten, only the nearest surface of each pixel passes the depth test, so the materials'
    // programs shade every pixel once instead of once per layer of overdraw. The wireframe draws lines of
    // both faces, which the depth pass has not drawn: they keep a depth of their own.
    if (wireframe || !reuseDepthPass) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    bindings().copyDepthFrom(depthFrameBuffer, width, height);
    glDepthMask(GL_FALSE);
}

void SGFBO::endColorPass() {
    glDepthMask(GL_TRUE);
    // Both faces: the shadow pass draws back faces and must not inherit the wireframe's lines.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    bindings().bindRenderbuffer(0);
    bindings().bindFramebuffer(0);
}

void SGFBO::presentFrame() {
    glCullFace(GL_BACK);
    glViewport(0, 0, width, height);
    const OpaqueQuadState opaque = beginOpaqueQuad();

    selectProgram(toonProgram);
    bindQuad();
    // The active unit is the last one bound here; the texture on it is unbound after the quad.
    unsigned activeUnit = 0;
    if (fboTexLocation >= 0) {
        bindings().bindTexture(0, GL_TEXTURE_2D, colorTexture);
        bindings().uniform1i(toonProgram, fboTexLocation, 0);
        generateMipmap(GL_TEXTURE_2D);
    }
    stageDone(PresentStage::Mipmaps);
    if (fboDepthTexLocation >= 0) {
        bindings().bindTexture(1, GL_TEXTURE_2D, depthTexture);
        bindings().uniform1i(toonProgram, fboDepthTexLocation, 1);
        activeUnit = 1;
    }
    if (zNearLocation >= 0) {
        bindings().uniform1f(toonProgram, zNearLocation, SGCamera::instance().getNear());
        bindings().uniform1f(toonProgram, zFarLocation, SGCamera::instance().getFar());
    }
    drawQuad(toonVertex, toonTextureVertex);
    bindings().bindTexture(activeUnit, GL_TEXTURE_2D, 0);
    if (opaque.blend) glEnable(GL_BLEND);
    stageDone(PresentStage::ToonQuad);

    drawTexts();
    stageDone(PresentStage::Texts);

    // Only where the overlay shows: its clear middle would be read and discarded pixel by pixel.
    bindings().bindArrayBuffer(overlayBuffer);
    selectProgram(overlayProgram);
    bindings().uniform1i(overlayProgram, overlayBlendingLocation, blendingOn());
    bindings().bindTexture(0, GL_TEXTURE_2D, overlayTexture);
    bindings().uniform1i(overlayProgram, textureLocation, 0);
    enableQuadAttributes(overlayVertex, overlayTextureVertex, overlayCorners * kQuadStride);
    glDrawArrays(GL_TRIANGLES, 0, overlayCorners);
    disableQuadAttributes(overlayVertex, overlayTextureVertex);
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);
    if (opaque.depthTest) glEnable(GL_DEPTH_TEST);
    stageDone(PresentStage::Overlay);

    showFrame();
    stageDone(PresentStage::Swap);
}

void SGFBO::stageDone(PresentStage stage) {
    if (presentStageDone) presentStageDone(stage);
}

void SGFBO::presentMenu() {
    glCullFace(GL_BACK);
    glViewport(0, 0, width, height);
    const OpaqueQuadState opaque = beginOpaqueQuad();

    selectProgram(menuProgram);
    bindQuad();
    if (menuTexLocation >= 0) {
        bindings().bindTexture(0, GL_TEXTURE_2D, menuTexture);
        bindings().uniform1i(menuProgram, menuTexLocation, 0);
    }
    drawQuad(menuVertex, menuTextureVertex);
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);
    if (opaque.blend) glEnable(GL_BLEND);

    drawTexts();
    if (opaque.depthTest) glEnable(GL_DEPTH_TEST);
    showFrame();
}

// The toon and menu quads cover every pixel of the window with opaque colour, and the texts and the
// overlay over them lie in the same plane: clearing the window first, testing and writing its depth and
// blending the quad with what it covers would be work per pixel that changes no pixel.
SGFBO::OpaqueQuadState SGFBO::beginOpaqueQuad() {
    const OpaqueQuadState state{glIsEnabled(GL_BLEND) == GL_TRUE, glIsEnabled(GL_DEPTH_TEST) == GL_TRUE};
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    return state;
}

// F12 saves the finished frame before the swap leaves the back buffer undefined.
void SGFBO::showFrame() {
    Screenshot::instance().captureIfRequested();
    platform::swapBuffers();
}

void SGFBO::release() {
    if (depthFrameBuffer) {
        bindings().deleteTextures(1, &depthTexture);
        bindings().bindFramebuffer(0);
        deleteFramebuffers(1, &depthFrameBuffer);
    }
    if (shadowFrameBuffer) {
        bindings().bindFramebuffer(0);
        bindings().deleteTextures(1, &shadowTexture);
        deleteFramebuffers(1, &shadowFrameBuffer);
    }
    if (quadVertexBuffer && quadIndexBuffer) {
        bindings().bindArrayBuffer(0);
        bindings().bindElementBuffer(0);
        bindings().deleteBuffers(1, &quadVertexBuffer);
        bindings().deleteBuffers(1, &quadIndexBuffer);
        bindings().deleteBuffers(1, &overlayBuffer);
    }
    if (frameBuffer) {
        bindings().deleteTextures(1, &colorTexture);
        bindings().bindFramebuffer(0);
        bindings().bindRenderbuffer(0);
        deleteRenderbuffers(1, &depthRenderBuffer);
        deleteFramebuffers(1, &frameBuffer);
    }
    bindings().bindTexture(bindings().activeUnit, GL_TEXTURE_2D, 0);
    bindings().deleteTextures(kGlyphCount, glyphTextures);
}

void SGFBO::update(float dt) { textLayout.update(dt); }

void SGFBO::addText(const std::string& text, float x, float y, float lifetime, float r, float g, float b,
                    float divisor) {
    textLayout.addText(text, x, y, lifetime, r, g, b, divisor);
}

void SGFBO::addMessage(const std::string& text, float lifetime, float r, float g, float b, float divisor) {
    textLayout.addMessage(text, lifetime, r, g, b, divisor);
}

void SGFBO::clearTexts() { textLayout.clear(glyphHeight); }

void SGFBO::drawTexts() {
    if (textLayout.texts.empty()) return;
    bindQuad();
    selectProgram(fontProgram);
    bindings().uniform1i(fontProgram, fontBlendingLocation, blendingOn());
    enableQuadAttributes(fontVertex, fontTextureVertex, kQuadPositionBytes);
    bindings().uniform1i(fontProgram, textTexLocation, 0);
    for (const TextEntry* shown : textLayout.shownTexts()) {
        const TextEntry& entry = *shown;
        const float colour[3] = {entry.r, entry.g, entry.b};
        bindings().uniform3fv(fontProgram, colorLocation, colour);
        float pen = entry.x;
        for (char character : entry.text) {
            const int glyph = TextLayout::glyphIndex(character);
            if (glyph >= 0) {
                const glm::mat4 placement =
                    glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(pen, entry.y, 0.0f)),
                               glm::vec3(entry.charWidth, entry.charHeight, 1.0f));
                bindings().uniformMatrix4fv(fontProgram, positionLocation, glm::value_ptr(placement));
                bindings().bindTexture(0, GL_TEXTURE_2D, glyphTextures[glyph]);
                drawQuadElements();
            }
            pen += kGlyphAdvance * entry.charWidth;
        }
    }
    disableQuadAttributes(fontVertex, fontTextureVertex);
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);
}

void SGFBO::selectProgram(unsigned int program) {
    bindings().useProgram(program);
    if (program == 0) return;
    SGCamera::instance().bindMatrices(program);
    SGPointLight::setLightUniformsAll(program);
    SGPointLight::setLightTransformationAll(program);
}

void SGFBO::bindQuad() {
    bindings().bindArrayBuffer(quadVertexBuffer);
    bindings().bindElementBuffer(quadIndexBuffer);
}

void SGFBO::drawQuad(int vertexLocation, int textureVertexLocation) {
    enableQuadAttributes(vertexLocation, textureVertexLocation, kQuadPositionBytes);
    drawQuadElements();
    disableQuadAttributes(vertexLocation, textureVertexLocation);
}

void SGFBO::enableQuadAttributes(int vertexLocation, int textureVertexLocation, std::size_t textureOffset) {
    if (vertexLocation >= 0) {
        glEnableVertexAttribArray(vertexLocation);
        glVertexAttribPointer(vertexLocation, 2, GL_FLOAT, GL_FALSE, kQuadStride, nullptr);
    }
    if (textureVertexLocation >= 0) {
        glEnableVertexAttribArray(textureVertexLocation);
        glVertexAttribPointer(textureVertexLocation, 2, GL_FLOAT, GL_FALSE, kQuadStride,
                              reinterpret_cast<const void*>(textureOffset));
    }
}

void SGFBO::disableQuadAttributes(int vertexLocation, int textureVertexLocation) {
    if (vertexLocation >= 0) glDisableVertexAttribArray(vertexLocation);
    if (textureVertexLocation >= 0) glDisableVertexAttribArray(textureVertexLocation);
}

void SGFBO::drawQuadElements() { glDrawElements(GL_TRIANGLE_FAN, 4, GL_UNSIGNED_INT, nullptr); }

} // namespace vex::scenegraph
