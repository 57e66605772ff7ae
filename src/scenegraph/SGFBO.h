// The renderer's back end: the scene passes into the off-screen targets, the toon pass that puts the frame
// on the window, the menu pass, the overlay and the texts. Not a scene-graph node; a process-wide
// singleton. Creating it touches no GL. Its rooms hold their own state: RenderTargets, TextRenderer (on
// the GlyphRasteriser's cells), OverlayPass, FramePresenter and the ScreenQuad they draw on.
#pragma once

#include "base/DrawOptions.h"
#include "base/Singleton.h"
#include "scenegraph/FramePresenter.h"
#include "scenegraph/OverlayPass.h"
#include "scenegraph/RenderTargets.h"
#include "scenegraph/ScreenQuad.h"
#include "scenegraph/TextLayout.h"
#include "scenegraph/TextRenderer.h"

#include <string>

namespace vex::scenegraph {

class SGFBO : public Singleton<SGFBO> {
public:
    // One texture per glyph of the font, in the order of TextLayout::glyphIndex.
    static constexpr int kGlyphCount = TextLayout::kGlyphCount;
    static constexpr int kShadowMapSize = RenderTargets::kShadowMapSize;
    static constexpr int kGlowLevel = RenderTargets::kGlowLevel;
    using ShadowRegion = RenderTargets::ShadowRegion;
    static constexpr ShadowRegion kWholeShadowMap = RenderTargets::kWholeShadowMap;
    using PresentStage = FramePresenter::Stage;

    virtual ~SGFBO();
    // Ages the texts by dt seconds and scrolls the message column.
    virtual void update(float dt);

    // Right after the context exists: makes sure GLEW has the frame-buffer and mipmap entry points the
    // renderer calls; without one the game ends (code 14) naming it.
    void loadEntryPoints();
    // Once each, in this order, after loadEntryPoints. The colour target (with its depth renderbuffer) at
    // the window size of the settings, the full-window quad, the toon program, the overlay.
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
    // beginShadowPass needs to restore no more than that. Without this call it restores the whole map.
    void shadowPassDrawsWithin(const ShadowRegion& region);
    // Within the shadow pass, around the draws of the casters that never move: they go into the static
    // layer, which every shadow pass from then on starts from (RenderTargets); the pass goes on in the map.
    void beginStaticShadows() { renderTargets.beginStaticShadows(); }
    void endStaticShadows() { renderTargets.endStaticShadows(); }
    // The static layer holds nothing any more: the passes start from a clear map again.
    void discardStaticShadows() { renderTargets.discardStaticShadows(); }
    void beginDepthPass();
    void endDepthPass();
    void beginColorPass();
    void endColorPass();
    // Toon pass, texts, overlay, swap (none when show is false: the frame stays in the back buffer, which
    // the next frame clears). The window's events are handled after it, by the game loop.
    void presentFrame(bool show = true);
    // Menu background, texts, swap.
    void presentMenu();
    // Deletes the targets, the quad and the glyphs; once, at shutdown.
    void release();

    // Texts: see TextLayout for the coordinates; drawn by the present operations until they expire.
    void addText(const std::string& text, float x, float y, float lifetime, float r, float g, float b, float divisor);
    void addMessage(const std::string& text, float lifetime, float r, float g, float b, float divisor);
    void clearTexts();
    void drawTexts();

    // The menu background presentMenu draws.
    void setMenuBackground(unsigned int texture) { menuTexture = texture; }
    unsigned int menuBackground() const { return menuTexture; }
    // How the level frames draw, as the function keys set them; the level hands them over before each
    // level frame.
    void setOptions(const DrawOptions& options) { switches = options; }
    const DrawOptions& options() const { return switches; }
    // On, the colour pass starts from the depth pass's depth and writes none; off, it clears and writes
    // its own (for a test to compare the two).
    void setReuseDepthPass(bool on) { reuseDepthPass = on; }
    bool reusesDepthPass() const { return reuseDepthPass; }
    // Called after each step of presentFrame when set (the frame benchmark fences and times them there).
    void setPresentStageListener(FramePresenter::StageListener listener) { presenter.setStageListener(listener); }

    int width() const { return screenWidth; }
    int height() const { return screenHeight; }
    // The rooms, for reading.
    const RenderTargets& targets() const { return renderTargets; }
    RenderTargets& targets() { return renderTargets; } // for a test to choose how the map is restored
    const TextRenderer& text() const { return texts; }
    const TextLayout& textLayout() const { return texts.layout(); }
    const ScreenQuad& screenQuad() const { return quad; }
    OverlayPass& overlay() { return overlayPass; }

private:
    friend class Singleton<SGFBO>;
    SGFBO();

    // Switches blending and the depth test off for a quad over the whole window, returning whether they
    // were on; the caller switches them on again, blending before the texts, the depth test at the end.
    struct OpaqueQuadState {
        bool blend, depthTest;
    };
    OpaqueQuadState beginOpaqueQuad();

    int screenWidth = 0, screenHeight = 0;
    DrawOptions switches;
    bool reuseDepthPass = true;
    RenderTargets renderTargets;
    ScreenQuad quad;
    TextRenderer texts;
    OverlayPass overlayPass;
    FramePresenter presenter;
    unsigned int toonProgram = 0, menuProgram = 0, menuTexture = 0;
    int fboTexLocation = -1, fboDepthTexLocation = -1, zNearLocation = -1, zFarLocation = -1, menuTexLocation = -1;
    int toonVertex = -1, toonTextureVertex = -1, menuVertex = -1, menuTextureVertex = -1;
};

} // namespace vex::scenegraph
