// The renderer's back end: off-screen targets, the toon pass, the menu pass, the overlay and the text.
// Not a scene-graph node; a process-wide singleton. Creating it touches no GL.
#pragma once

#include "base/DrawOptions.h"
#include "base/Singleton.h"
#include "scenegraph/ScreenQuad.h"
#include "scenegraph/TextLayout.h"
#include "scenegraph/TextRenderer.h"

#include <cstddef>
#include <string>

namespace vex::scenegraph {

class SGFBO : public Singleton<SGFBO> {
public:
    // One texture per glyph of the font, in the order of TextLayout::glyphIndex.
    static constexpr int kGlyphCount = TextLayout::kGlyphCount;
    static constexpr int kShadowMapSize = 2000;
    // The mipmap level of the scene colour that the toon shader reads its glow from ("fboToonShader"),
    // the smallest one presentFrame regenerates.
    static constexpr int kGlowLevel = 4;

    // A part of the shadow map in texels.
    struct ShadowRegion {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const ShadowRegion&) const = default;
    };
    static constexpr ShadowRegion kWholeShadowMap{0, 0, kShadowMapSize, kShadowMapSize};

    virtual ~SGFBO();
    // Ages the texts by dt seconds and scrolls the message column.
    virtual void update(float dt);

    // Looks up the ten frame-buffer and mipmap entry points; right after the context exists.
    void loadEntryPoints();
    // Once each, in this order, after loadEntryPoints. The colour target (with its depth renderbuffer) at
    // the window size of the settings, the full-window quad, the toon and overlay programs, the overlay.
    void initFrameBuffer();
    // The 2000 x 2000 depth texture and frame buffer the lights render into.
    void initShadowMap();
    // The window-sized depth-only target of the outline pass.
    void initDepthBuffer();
    // Glyph textures of the printable characters from ./fonts/FreeUniversal-Bold.ttf and the font program;
    // a FreeType failure ends the game (code 14).
    void initText();
    void initMenu();

    // Each begin binds its target and state for the director's pass; each end returns to the window.
    void beginShadowPass();
    void endShadowPass();
    // The shadow pass in progress draws only inside region (it scissors its draws to it), so the next
    // beginShadowPass needs to clear no more than that. Without this call it clears the whole map.
    void shadowPassDrawsWithin(const ShadowRegion& region);
    void beginDepthPass();
    void endDepthPass();
    void beginColorPass();
    void endColorPass();
    // Toon pass, texts, overlay, swap (with event polling).
    void presentFrame();
    // The steps of presentFrame, in their order; a benchmark times them through presentStageDone.
    enum class PresentStage { Mipmaps, ToonQuad, Texts, Overlay, Swap };
    // Called after each step of presentFrame when set (the frame benchmark fences and times them there).
    void (*presentStageDone)(PresentStage stage) = nullptr;
    // Menu background, texts, swap (with event polling).
    void presentMenu();
    // Deletes the targets, the quad and the glyphs; once, at shutdown.
    void release();

    // Texts: see TextLayout for the coordinates; drawn by the present operations until they expire.
    void addText(const std::string& text, float x, float y, float lifetime, float r, float g, float b, float divisor);
    void addMessage(const std::string& text, float lifetime, float r, float g, float b, float divisor);
    void clearTexts();
    void drawTexts();
    // The texts and their glyph textures, for reading.
    const TextRenderer& text() const { return texts; }
    const TextLayout& textLayout() const { return texts.layout(); }
    const ScreenQuad& screenQuad() const { return quad; }

    // Entry points of glGenerateMipmap, glGenFramebuffers, ... (loaded by loadEntryPoints); named without
    // the gl prefix, which GLEW claims as macros.
    using GenerateMipmapFn = void (*)(unsigned int target);
    using GenFn = void (*)(int n, unsigned int* ids);
    using BindFn = void (*)(unsigned int target, unsigned int id);
    using RenderbufferStorageFn = void (*)(unsigned int target, unsigned int format, int width, int height);
    using FramebufferTexture2DFn = void (*)(unsigned int target, unsigned int attachment, unsigned int texTarget,
                                            unsigned int texture, int level);
    using FramebufferRenderbufferFn = void (*)(unsigned int target, unsigned int attachment,
                                               unsigned int rbTarget, unsigned int renderbuffer);
    using DeleteFn = void (*)(int n, const unsigned int* ids);

    GenerateMipmapFn generateMipmap = nullptr;
    GenFn genFramebuffers = nullptr;
    BindFn bindFramebuffer = nullptr;
    GenFn genRenderbuffers = nullptr;
    BindFn bindRenderbuffer = nullptr;
    RenderbufferStorageFn renderbufferStorage = nullptr;
    FramebufferTexture2DFn framebufferTexture2D = nullptr;
    FramebufferRenderbufferFn framebufferRenderbuffer = nullptr;
    DeleteFn deleteRenderbuffers = nullptr;
    DeleteFn deleteFramebuffers = nullptr;

    int width = 0;
    int height = 0;
    unsigned int frameBuffer = 0, depthRenderBuffer = 0, colorTexture = 0;
    unsigned int toonProgram = 0, overlayTexture = 0, menuProgram = 0, menuTexture = 0, overlayProgram = 0;
    int fboTexLocation = -1, fboDepthTexLocation = -1, menuTexLocation = -1, zNearLocation = -1,
        zFarLocation = -1, textureLocation = -1;
    // "blending" of the overlay program: whether GL blends what it draws (F9 switches it off).
    int overlayBlendingLocation = -1;
    // Triangles covering the part of the window where the overlay picture is not clear (OverlayCover),
    // laid out as the quad: positions, then texture coordinates.
    unsigned int overlayBuffer = 0;
    int overlayCorners = 0;
    int toonVertex = -1, toonTextureVertex = -1, menuVertex = -1, menuTextureVertex = -1, overlayVertex = -1,
        overlayTextureVertex = -1;
    unsigned int shadowTexture = 0, shadowFrameBuffer = 0;
    unsigned int depthFrameBuffer = 0, depthTexture = 0;
    // How this frame draws; the level hands its toggles over before each level frame.
    DrawOptions options;
    // The colour pass starts from the depth pass's depth and writes none (off: it clears and writes its own,
    // for a test to compare the two).
    bool reuseDepthPass = true;

private:
    friend class Singleton<SGFBO>;
    SGFBO();

    // Saves the frame when a screenshot is pending, then swaps the buffers.
    void showFrame();
    // Clears what was drawn into the shadow map since its last clear, which leaves the whole map clear.
    void clearDrawnShadow();
    void stageDone(PresentStage stage);
    // Switches blending and the depth test off for a quad over the whole window, returning whether they
    // were on; the caller switches them on again, blending before the texts, the depth test at the end.
    struct OpaqueQuadState {
        bool blend, depthTest;
    };
    OpaqueQuadState beginOpaqueQuad();
    // A frame buffer with texture as its only (depth) attachment and no colour buffers.
    void makeDepthOnlyTarget(unsigned int& target, unsigned int texture);
    // The overlay's triangles, from the alpha of the loaded picture.
    void initOverlayCover();

    ScreenQuad quad;
    TextRenderer texts;
    // Where the shadow map may hold other depth than the clear value.
    ShadowRegion shadowDrawn = kWholeShadowMap;
};

} // namespace vex::scenegraph
