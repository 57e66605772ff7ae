#include "scenegraph/SGFBO.h"

#include "platform/Log.h"

#include <GLFW/glfw3.h>

namespace vex::scenegraph {

SGFBO& SGFBO::instance() {
    static SGFBO* renderer = new SGFBO();
    return *renderer;
}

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
}

void SGFBO::update(float) {}

} // namespace vex::scenegraph
