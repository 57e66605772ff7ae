// The renderer's off-screen targets: the window-sized colour target (a mipmapped colour texture with a
// depth renderbuffer) the colour pass draws into, the window-sized depth-only target of the outline pass,
// the 2000 x 2000 shadow map the lights render into, and beside it a static layer of the same size and
// format: the casters that never move, drawn once. Each shadow pass starts from the layer, brought back
// only where the last pass drew over it. Every bind goes through the binding cache.
#pragma once

namespace vex::scenegraph {

class RenderTargets {
public:
    static constexpr int kShadowMapSize = 2000;
    // The mipmap level of the scene colour that the toon shader reads its glow from ("fboToonShader"),
    // the smallest one the colour texture keeps.
    static constexpr int kGlowLevel = 4;

    // A part of the shadow map in texels.
    struct ShadowRegion {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const ShadowRegion&) const = default;
    };
    static constexpr ShadowRegion kWholeShadowMap{0, 0, kShadowMapSize, kShadowMapSize};

    // Once each, before any pass: the colour target and the depth-only target at width x height pixels,
    // the shadow map.
    void initColorTarget(int width, int height);
    void initDepthTarget(int width, int height);
    void initShadowMap();
    // Deletes what the init operations made.
    void release();

    // Binds the shadow map and gives back what was drawn into it since then the static layer's depth
    // (the whole map at first); while the layer holds nothing, that is the clear value.
    void bindShadowMap();
    // The shadow pass in progress draws only inside region (it scissors its draws to it), so the next
    // bindShadowMap needs to restore no more than that. Without this call it restores the whole map.
    void shadowDrawnWithin(const ShadowRegion& region) { shadowDrawn = region; }
    // Within a shadow pass: binds the static layer cleared whole, for the static casters to be drawn into.
    void beginStaticShadows();
    // Binds the shadow map again, holding the layer just drawn, for the moving casters to be drawn over.
    void endStaticShadows();
    // The layer holds nothing from now on: the next bindShadowMap clears the whole map.
    void discardStaticShadows();
    bool holdsStaticShadows() const { return staticHeld; }
    // On (where the context has it), the part of the layer to restore is copied into the map texel for
    // texel (glCopyImageSubData); off, the whole layer is blitted. Both give the same map.
    bool copyImage = false;

    unsigned int colorFrameBuffer() const { return frameBuffer; }
    unsigned int colorTexture() const { return colour; }
    unsigned int depthRenderBuffer() const { return depthRender; }
    unsigned int depthFrameBuffer() const { return depthTarget; }
    unsigned int depthTexture() const { return depth; }
    unsigned int shadowFrameBuffer() const { return shadowTarget; }
    unsigned int shadowTexture() const { return shadow; }
    unsigned int staticShadowTexture() const { return staticShadow; }

private:
    unsigned int frameBuffer = 0, depthRender = 0, colour = 0;
    unsigned int depthTarget = 0, depth = 0;
    // Copies region of the static layer into the bound shadow map.
    void restoreShadows(const ShadowRegion& region);

    unsigned int shadowTarget = 0, shadow = 0;
    unsigned int staticTarget = 0, staticShadow = 0;
    // Where the shadow map may hold other depth than the static layer.
    ShadowRegion shadowDrawn = kWholeShadowMap;
    bool staticHeld = false;
    // The layer was discarded: the map holds what it held until the next bindShadowMap clears it whole.
    bool layerLeft = false;
};

} // namespace vex::scenegraph
