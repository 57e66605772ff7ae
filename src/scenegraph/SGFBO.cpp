#include "scenegraph/SGFBO.h"

#include "base/Log.h"
#include "platform/BindingCache.h"
#include "platform/Input.h"
#include "scenegraph/HudPainter.h"
#include "scenegraph/OverlayCover.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/Screenshot.h"
#include "scenegraph/ShaderLoader.h"
#include "scenegraph/TextureLoader.h"
#include "settings/SettingsManager.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace vex::scenegraph {

namespace {

using platform::BindingCache;

BindingCache& bindings() { return BindingCache::instance(); }

// For the programs' "blending" uniform: F9 switches GL blending off and on.
bool blendingOn() { return glIsEnabled(GL_BLEND) == GL_TRUE; }

// Overlay corners: two floats each.
constexpr int kCornerStride = 2 * sizeof(float);

void setClampedLinear(int minification) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

unsigned int loadProgram(const char* name) { return loader::ShaderLoader::instance().getProgram(name, name, ""); }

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
    texts.setScreenSize(width, height);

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

    quad.init();

    overlayTexture = loader::TextureLoader::instance().loadTexture2D(true, true, "cake", "png");
    overlayProgram = loadProgram("textureTransparent");
    textureLocation = glGetUniformLocation(overlayProgram, "Texture");
    overlayBlendingLocation = glGetUniformLocation(overlayProgram, "blending");
    overlayVertex = glGetAttribLocation(overlayProgram, "vertex");
    overlayTextureVertex = glGetAttribLocation(overlayProgram, "textureVertex");
    initOverlayCover();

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
    quad.bind();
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

void SGFBO::initText() { texts.init(width); }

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
    if (options.wireframe) glPolygonMode(GL_FRONT, GL_LINE);
}

void SGFBO::endDepthPass() { bindings().bindFramebuffer(0); }

void SGFBO::beginColorPass() {
    bindings().bindFramebuffer(frameBuffer);
    bindings().bindRenderbuffer(depthRenderBuffer);
    glViewport(0, 0, width, height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glCullFace(GL_BACK);
    if (options.wireframe) {
        glLineWidth(1.0f);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }
    // The depth pass has drawn the same geometry through the same vertex transform: with its depth in place
    // and left unwritten, only the nearest surface of each pixel passes the depth test, so the materials'
    // programs shade every pixel once instead of once per layer of overdraw. The wireframe draws lines of
    // both faces, which the depth pass has not drawn: they keep a depth of their own.
    if (options.wireframe || !reuseDepthPass) {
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

    ScreenQuad::selectProgram(toonProgram);
    quad.bind();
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
    quad.draw(toonVertex, toonTextureVertex);
    bindings().bindTexture(activeUnit, GL_TEXTURE_2D, 0);
    if (opaque.blend) glEnable(GL_BLEND);
    stageDone(PresentStage::ToonQuad);

    // The HUD's pointer, meter and pops, under the texts that label them.
    HudPainter::instance().draw();
    drawTexts();
    stageDone(PresentStage::Texts);

    // Only where the overlay shows: its clear middle would be read and discarded pixel by pixel.
    bindings().bindArrayBuffer(overlayBuffer);
    ScreenQuad::selectProgram(overlayProgram);
    bindings().uniform1i(overlayProgram, overlayBlendingLocation, blendingOn() ? 1 : 0);
    bindings().bindTexture(0, GL_TEXTURE_2D, overlayTexture);
    bindings().uniform1i(overlayProgram, textureLocation, 0);
    ScreenQuad::enableAttributes(overlayVertex, overlayTextureVertex, overlayCorners * kCornerStride);
    glDrawArrays(GL_TRIANGLES, 0, overlayCorners);
    ScreenQuad::disableAttributes(overlayVertex, overlayTextureVertex);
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

    ScreenQuad::selectProgram(menuProgram);
    quad.bind();
    if (menuTexLocation >= 0) {
        bindings().bindTexture(0, GL_TEXTURE_2D, menuTexture);
        bindings().uniform1i(menuProgram, menuTexLocation, 0);
    }
    quad.draw(menuVertex, menuTextureVertex);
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
    if (quad.vertexBuffer() && quad.indexBuffer()) {
        quad.release();
        bindings().deleteBuffers(1, &overlayBuffer);
    }
    if (frameBuffer) {
        bindings().deleteTextures(1, &colorTexture);
        bindings().bindFramebuffer(0);
        bindings().bindRenderbuffer(0);
        deleteRenderbuffers(1, &depthRenderBuffer);
        deleteFramebuffers(1, &frameBuffer);
    }
    texts.release();
    HudPainter::instance().release();
}

void SGFBO::update(float dt) { texts.update(dt); }

void SGFBO::addText(const std::string& text, float x, float y, float lifetime, float r, float g, float b,
                    float divisor) {
    texts.addText(text, x, y, lifetime, r, g, b, divisor);
}

void SGFBO::addMessage(const std::string& text, float lifetime, float r, float g, float b, float divisor) {
    texts.addMessage(text, lifetime, r, g, b, divisor);
}

void SGFBO::clearTexts() { texts.clear(); }

void SGFBO::drawTexts() { texts.draw(quad, blendingOn()); }

} // namespace vex::scenegraph
