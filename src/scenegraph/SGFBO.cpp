#include "scenegraph/SGFBO.h"

#include "base/Log.h"
#include "platform/BindingCache.h"
#include "scenegraph/HudPainter.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/ShaderLoader.h"
#include "settings/SettingsManager.h"

#include <GL/glew.h>

namespace vex::scenegraph {

namespace {

using platform::BindingCache;

BindingCache& bindings() { return BindingCache::instance(); }

unsigned int loadProgram(const char* name) { return loader::ShaderLoader::instance().getProgram(name, name, ""); }

} // namespace

SGFBO::SGFBO() { logInfo("FBO renderer created\n"); }

SGFBO::~SGFBO() { logInfo("FBO renderer destroyed\n"); }

// GLEW loads every entry point the context has; the renderer's come with OpenGL 3.0, which the window
// insists on, so a missing one means a driver that claims more than it has.
void SGFBO::loadEntryPoints() {
    const struct {
        const char* name;
        const void* entry;
    } entries[] = {{"glGenerateMipmap", reinterpret_cast<const void*>(glGenerateMipmap)},
                   {"glGenFramebuffers", reinterpret_cast<const void*>(glGenFramebuffers)},
                   {"glBindFramebuffer", reinterpret_cast<const void*>(glBindFramebuffer)},
                   {"glGenRenderbuffers", reinterpret_cast<const void*>(glGenRenderbuffers)},
                   {"glBindRenderbuffer", reinterpret_cast<const void*>(glBindRenderbuffer)},
                   {"glRenderbufferStorage", reinterpret_cast<const void*>(glRenderbufferStorage)},
                   {"glFramebufferTexture2D", reinterpret_cast<const void*>(glFramebufferTexture2D)},
                   {"glFramebufferRenderbuffer", reinterpret_cast<const void*>(glFramebufferRenderbuffer)},
                   {"glDeleteRenderbuffers", reinterpret_cast<const void*>(glDeleteRenderbuffers)},
                   {"glDeleteFramebuffers", reinterpret_cast<const void*>(glDeleteFramebuffers)},
                   {"glBlitFramebuffer", reinterpret_cast<const void*>(glBlitFramebuffer)}};
    for (const auto& entry : entries)
        if (!entry.entry) fatal(kExitFatal, LogLevel::Emergency, "OpenGL entry point %s missing\n", entry.name);
}

void SGFBO::initFrameBuffer() {
    auto& settings = settings::SettingsManager::instance();
    screenHeight = settings.getInt("height");
    screenWidth = settings.getInt("width");
    texts.setScreenSize(screenWidth, screenHeight);
    renderTargets.initColorTarget(screenWidth, screenHeight);

    toonProgram = loadProgram("fboToonShader");
    fboTexLocation = glGetUniformLocation(toonProgram, "fboTex");
    fboDepthTexLocation = glGetUniformLocation(toonProgram, "fboDepthTex");
    zNearLocation = glGetUniformLocation(toonProgram, "zNear");
    zFarLocation = glGetUniformLocation(toonProgram, "zFar");
    toonVertex = glGetAttribLocation(toonProgram, "vertex");
    toonTextureVertex = glGetAttribLocation(toonProgram, "textureVertex");

    quad.init();
    overlayPass.init(screenWidth, screenHeight);
}

void SGFBO::initShadowMap() { renderTargets.initShadowMap(); }

void SGFBO::initDepthBuffer() { renderTargets.initDepthTarget(screenWidth, screenHeight); }

void SGFBO::initText() { texts.init(screenWidth); }

void SGFBO::initMenu() {
    menuProgram = loadProgram("menuShader");
    menuTexLocation = glGetUniformLocation(menuProgram, "menuTex");
    menuVertex = glGetAttribLocation(menuProgram, "vertex");
    menuTextureVertex = glGetAttribLocation(menuProgram, "textureVertex");
}

void SGFBO::beginShadowPass() {
    renderTargets.bindShadowMap();
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glCullFace(GL_FRONT);
    bindings().enable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.1f, 4.0f);
}

void SGFBO::shadowPassDrawsWithin(const ShadowRegion& region) { renderTargets.shadowDrawnWithin(region); }

void SGFBO::endShadowPass() {
    bindings().disable(GL_POLYGON_OFFSET_FILL);
    bindings().bindFramebuffer(0);
}

void SGFBO::beginDepthPass() {
    bindings().bindFramebuffer(renderTargets.depthFrameBuffer());
    glViewport(0, 0, screenWidth, screenHeight);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glCullFace(GL_BACK);
    if (switches.wireframe) glPolygonMode(GL_FRONT, GL_LINE);
}

void SGFBO::endDepthPass() { bindings().bindFramebuffer(0); }

void SGFBO::beginColorPass() {
    bindings().bindFramebuffer(renderTargets.colorFrameBuffer());
    bindings().bindRenderbuffer(renderTargets.depthRenderBuffer());
    glViewport(0, 0, screenWidth, screenHeight);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glCullFace(GL_BACK);
    if (switches.wireframe) {
        glLineWidth(1.0f);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }
    // The depth pass has drawn the same geometry through the same vertex transform: with its depth in place
    // and left unwritten, only the nearest surface of each pixel passes the depth test, so the materials'
    // programs shade every pixel once instead of once per layer of overdraw. The wireframe draws lines of
    // both faces, which the depth pass has not drawn: they keep a depth of their own.
    if (switches.wireframe || !reuseDepthPass) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    bindings().copyDepthFrom(renderTargets.depthFrameBuffer(), screenWidth, screenHeight);
    glDepthMask(GL_FALSE);
}

void SGFBO::endColorPass() {
    glDepthMask(GL_TRUE);
    // Both faces: the shadow pass draws back faces and must not inherit the wireframe's lines.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    bindings().bindRenderbuffer(0);
    bindings().bindFramebuffer(0);
}

void SGFBO::presentFrame(bool show) {
    glCullFace(GL_BACK);
    glViewport(0, 0, screenWidth, screenHeight);
    const OpaqueQuadState opaque = beginOpaqueQuad();

    ScreenQuad::selectProgram(toonProgram);
    quad.bind();
    // The active unit is the last one bound here; the texture on it is unbound after the quad.
    unsigned activeUnit = 0;
    if (fboTexLocation >= 0) {
        bindings().bindTexture(0, GL_TEXTURE_2D, renderTargets.colorTexture());
        bindings().uniform1i(toonProgram, fboTexLocation, 0);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    presenter.stageDone(PresentStage::Mipmaps);
    if (fboDepthTexLocation >= 0) {
        bindings().bindTexture(1, GL_TEXTURE_2D, renderTargets.depthTexture());
        bindings().uniform1i(toonProgram, fboDepthTexLocation, 1);
        activeUnit = 1;
    }
    if (zNearLocation >= 0) {
        bindings().uniform1f(toonProgram, zNearLocation, SGCamera::instance().getNear());
        bindings().uniform1f(toonProgram, zFarLocation, SGCamera::instance().getFar());
    }
    quad.draw(toonVertex, toonTextureVertex);
    bindings().bindTexture(activeUnit, GL_TEXTURE_2D, 0);
    if (opaque.blend) bindings().enable(GL_BLEND);
    presenter.stageDone(PresentStage::ToonQuad);

    // The HUD's pointer, meter and pops, under the texts that label them.
    HudPainter::instance().draw();
    drawTexts();
    presenter.stageDone(PresentStage::Texts);

    overlayPass.draw(opaque.blend);
    if (opaque.depthTest) bindings().enable(GL_DEPTH_TEST);
    presenter.stageDone(PresentStage::Overlay);

    if (show) presenter.show();
    presenter.stageDone(PresentStage::Swap);
}

void SGFBO::presentMenu() {
    glCullFace(GL_BACK);
    glViewport(0, 0, screenWidth, screenHeight);
    const OpaqueQuadState opaque = beginOpaqueQuad();

    ScreenQuad::selectProgram(menuProgram);
    quad.bind();
    if (menuTexLocation >= 0) {
        bindings().bindTexture(0, GL_TEXTURE_2D, menuTexture);
        bindings().uniform1i(menuProgram, menuTexLocation, 0);
    }
    quad.draw(menuVertex, menuTextureVertex);
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);
    if (opaque.blend) bindings().enable(GL_BLEND);

    drawTexts();
    if (opaque.depthTest) bindings().enable(GL_DEPTH_TEST);
    presenter.show();
}

// The toon and menu quads cover every pixel of the window with opaque colour, and the texts and the
// overlay over them lie in the same plane: clearing the window first, testing and writing its depth and
// blending the quad with what it covers would be work per pixel that changes no pixel.
SGFBO::OpaqueQuadState SGFBO::beginOpaqueQuad() {
    const OpaqueQuadState state{bindings().isEnabled(GL_BLEND), bindings().isEnabled(GL_DEPTH_TEST)};
    bindings().disable(GL_BLEND);
    bindings().disable(GL_DEPTH_TEST);
    return state;
}

void SGFBO::release() {
    renderTargets.release();
    quad.release();
    overlayPass.release();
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

void SGFBO::drawTexts() { texts.draw(quad, bindings().isEnabled(GL_BLEND)); }

} // namespace vex::scenegraph
