// The renderer's off-screen targets: the window-sized colour target (a mipmapped colour texture with a
// depth renderbuffer) the colour pass draws into, the window-sized depth-only target of the outline pass,
// and the 2000 x 2000 shadow map the lights render into, which it clears no more of than was drawn.
// Every bind goes through the binding cache.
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

    // Binds the shadow map and clears what was drawn into it since its last clear (the whole map at first).
    void bindShadowMap();
    // The shadow pass in progress draws only inside region (it scissors its draws to it), so the next
    // bindShadowMap needs to clear no more than that. Without this call it clears the whole map.
    void shadowDrawnWithin(const ShadowRegion& region) { shadowDrawn = region; }

    unsigned int colorFrameBuffer() const { return frameBuffer; }
    unsigned int colorTexture() const { return colour; }
    unsigned int depthRenderBuffer() const { return depthRender; }
    unsigned int depthFrameBuffer() const { return depthTarget; }
    unsigned int depthTexture() const { return depth; }
    unsigned int shadowFrameBuffer() const { return shadowTarget; }
    unsigned int shadowTexture() const { return shadow; }

private:
    unsigned int frameBuffer = 0, depthRender = 0, colour = 0;
    unsigned int depthTarget = 0, depth = 0;
    unsigned int shadowTarget = 0, shadow = 0;
    // Where the shadow map may hold other depth than the clear value.
    ShadowRegion shadowDrawn = kWholeShadowMap;
};

} // namespace vex::scenegraph
