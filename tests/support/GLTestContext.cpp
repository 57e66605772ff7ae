#include "support/GLTestContext.h"

#include "platform/BindingCache.h"
#include "scenegraph/SGFBO.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace vex::testing {

namespace {
GLFWwindow* window = nullptr;
// What GLFW last refused, for the message of a fixture that got no window.
std::string lastGlfwError = "none";

void keepGlfwError(int code, const char* description) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
    lastGlfwError = std::string(hex) + " " + description;
}
} // namespace

bool initGlfw() {
    glfwSetErrorCallback(keepGlfwError);
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (glfwInit()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

GLFWwindow* glTestWindow(int width, int height) {
    if (window) return window;
    if (!initGlfw()) return nullptr;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_COMPAT_PROFILE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    window = glfwCreateWindow(width, height, "Grumbit 3D test", nullptr, nullptr);
    if (!window) return nullptr;
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) return nullptr;
    while (glGetError() != GL_NO_ERROR) {
    }
    vex::scenegraph::SGFBO::instance().loadEntryPoints();
    return window;
}

void closeGLTestWindow() {
    if (window) {
        glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(window);
        window = nullptr;
    }
    initGlfw();
}

void GLTest::SetUp() {
    // Without a window no case can run, and a failed assertion here would return only from here: the
    // suite's own set-up and tear-down would go on to call GL without a context. So the program ends.
    if (!glTestWindow()) {
        std::fprintf(stderr, "no OpenGL context: is DISPLAY set (Xvfb)? GLFW's last error: %s\n",
                     lastGlfwError.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The case before may have left things bound; a new binding cache believes nothing is, as in a new
    // context.
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (unsigned unit = 0; unit < vex::platform::BindingCache::kUnits; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_1D, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // The same for the capabilities the cache keeps: off, as in a new context.
    for (GLenum capability : {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_POLYGON_OFFSET_FILL})
        glDisable(capability);
}

void GLTest::TearDown() { EXPECT_EQ(glGetError(), static_cast<unsigned>(GL_NO_ERROR)); }

} // namespace vex::testing
