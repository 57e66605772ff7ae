#include "scenegraph/RenderTargets.h"

#include "platform/BindingCache.h"

#include <GL/glew.h>

#include <utility>

namespace vex::scenegraph {

namespace {

using platform::BindingCache;

BindingCache& bindings() { return BindingCache::instance(); }

void setClampedLinear(int minification) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// A frame buffer with texture as its only (depth) attachment and no colour buffers.
unsigned int makeDepthOnlyTarget(unsigned int texture) {
    unsigned int target = 0;
    glGenFramebuffers(1, &target);
    bindings().bindFramebuffer(target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bindings().bindFramebuffer(0);
    return target;
}

// A depth texture of the shadow map's size and format, compared as the material programs look it up.
unsigned int makeShadowTexture(int size) {
    unsigned int texture = 0;
    glGenTextures(1, &texture);
    bindings().bindTexture(0, GL_TEXTURE_2D, texture);
    setClampedLinear(GL_LINEAR);
    // Beyond the map's sides the lookup reads the border, a depth as far as the map holds: nothing there
    // stands between the light and what it lights. The clamp's filter gives the border at least half
    // the weight there, so the lookup says lit without a bounds test of its own.
    const float farthest[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);
    return texture;
}

} // namespace

void RenderTargets::initColorTarget(int width, int height) {
    bindings().enable(GL_TEXTURE_2D);
    glGenTextures(1, &colour);
    bindings().bindTexture(0, GL_TEXTURE_2D, colour);
    setClampedLinear(GL_LINEAR_MIPMAP_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_FLOAT, nullptr);
    // Set after the empty upload: before it, the driver builds a mipmap chain of nothing, which costs
    // more than the rest of the start-up's GL work. presentFrame rebuilds the chain every frame anyway.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 1);
    // The toon pass reads the glow from this level and none below it: the smaller levels would cost a
    // render pass each to rebuild every frame and never be seen.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kGlowLevel);
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &frameBuffer);
    bindings().bindFramebuffer(frameBuffer);
    glGenRenderbuffers(1, &depthRender);
    bindings().bindRenderbuffer(depthRender);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width, height);
    bindings().bindRenderbuffer(0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRender);
    bindings().bindFramebuffer(0);
}

void RenderTargets::initShadowMap() {
    shadow = makeShadowTexture(kShadowMapSize);
    shadowTarget = makeDepthOnlyTarget(shadow);
    shadowDrawn = kWholeShadowMap; // a new texture holds nothing defined
    staticShadow = makeShadowTexture(kShadowMapSize);
    staticTarget = makeDepthOnlyTarget(staticShadow);
    staticHeld = false;
    layerLeft = false;
    // A copy between textures of one format is a plain copy of memory on a software rasteriser; a blit
    // goes through its drawing path.
    copyImage = GLEW_ARB_copy_image || GLEW_VERSION_4_3;
}

void RenderTargets::initDepthTarget(int width, int height) {
    glGenTextures(1, &depth);
    bindings().bindTexture(0, GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, width, height, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    setClampedLinear(GL_LINEAR);
    // The toon pass gathers 2 x 2 texels at the window border too: clamped to the edge, the gathers read
    // the edge texels there instead of the border colour, as the texel fetches around them clamp.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);

    depthTarget = makeDepthOnlyTarget(depth);
}

void RenderTargets::release() {
    if (depthTarget) {
        bindings().deleteTextures(1, &depth);
        bindings().bindFramebuffer(0);
        glDeleteFramebuffers(1, &depthTarget);
    }
    if (shadowTarget) {
        bindings().bindFramebuffer(0);
        bindings().deleteTextures(1, &shadow);
        glDeleteFramebuffers(1, &shadowTarget);
        bindings().deleteTextures(1, &staticShadow);
        glDeleteFramebuffers(1, &staticTarget);
    }
    if (frameBuffer) {
        bindings().deleteTextures(1, &colour);
        bindings().bindFramebuffer(0);
        bindings().bindRenderbuffer(0);
        glDeleteRenderbuffers(1, &depthRender);
        glDeleteFramebuffers(1, &frameBuffer);
    }
}

// Clearing or copying costs the software rasteriser in proportion to the texels: 10 ms of CPU to clear
// the whole map. The rest of the map still holds what an earlier frame restored.
void RenderTargets::bindShadowMap() {
    bindings().bindFramebuffer(shadowTarget);
    ShadowRegion drawn = std::exchange(shadowDrawn, kWholeShadowMap);
    if (std::exchange(layerLeft, false)) drawn = kWholeShadowMap;
    if (drawn.width <= 0 || drawn.height <= 0) return;
    if (staticHeld) {
        restoreShadows(drawn);
        return;
    }
    const bool part = !(drawn == kWholeShadowMap);
    if (part) {
        bindings().enable(GL_SCISSOR_TEST);
        glScissor(drawn.x, drawn.y, drawn.width, drawn.height);
    }
    glClear(GL_DEPTH_BUFFER_BIT);
    if (part) bindings().disable(GL_SCISSOR_TEST);
}

void RenderTargets::beginStaticShadows() {
    bindings().bindFramebuffer(staticTarget);
    glClear(GL_DEPTH_BUFFER_BIT);
    staticHeld = true;
}

void RenderTargets::endStaticShadows() {
    bindings().bindFramebuffer(shadowTarget);
    restoreShadows(kWholeShadowMap);
    shadowDrawn = kWholeShadowMap;
}

void RenderTargets::discardStaticShadows() {
    if (!staticHeld) return;
    staticHeld = false;
    layerLeft = true; // the map holds the layer everywhere, whatever the pass declares it draws
}

// Neither way is scissored: a copy never is, and the shadow pass scissors only its own draws. A driver
// without the copy blits the whole layer: on the graphics card such a driver runs on, that costs little.
void RenderTargets::restoreShadows(const ShadowRegion& region) {
    if (copyImage)
        glCopyImageSubData(staticShadow, GL_TEXTURE_2D, 0, region.x, region.y, 0, shadow, GL_TEXTURE_2D, 0, region.x,
                           region.y, 0, region.width, region.height, 1);
    else
        bindings().copyDepthFrom(staticTarget, kShadowMapSize, kShadowMapSize);
}

} // namespace vex::scenegraph
