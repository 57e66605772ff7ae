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
    glGenerateMipmap = reinterpret_cast<GenerateMipmapFn>(glfwGetProcAddress("glGenerateMipmap"));
    glGenFramebuffers = reinterpret_cast<GenFn>(glfwGetProcAddress("glGenFramebuffers"));
    glBindFramebuffer = reinterpret_cast<BindFn>(glfwGetProcAddress("glBindFramebuffer"));
    glGenRenderbuffers = reinterpret_cast<GenFn>(glfwGetProcAddress("glGenRenderbuffers"));
    glBindRenderbuffer = reinterpret_cast<BindFn>(glfwGetProcAddress("glBindRenderbuffer"));
    glRenderbufferStorage = reinterpret_cast<RenderbufferStorageFn>(glfwGetProcAddress("glRenderbufferStorage"));
    glFramebufferTexture2D = reinterpret_cast<FramebufferTexture2DFn>(glfwGetProcAddress("glFramebufferTexture2D"));
    glFramebufferRenderbuffer =
        reinterpret_cast<FramebufferRenderbufferFn>(glfwGetProcAddress("glFramebufferRenderbuffer"));
    glDeleteRenderbuffers = reinterpret_cast<DeleteFn>(glfwGetProcAddress("glDeleteRenderbuffers"));
    glDeleteFramebuffers = reinterpret_cast<DeleteFn>(glfwGetProcAddress("glDeleteFramebuffers"));
}

void SGFBO::update(float) {}

} // namespace vex::scenegraph
