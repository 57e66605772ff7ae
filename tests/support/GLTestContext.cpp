#include "support/GLTestContext.h"

#include "scenegraph/SGFBO.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

namespace vex::testing {

GLFWwindow* glTestWindow(int width, int height) {
    static GLFWwindow* window = nullptr;
    if (window) return window;
    if (!glfwInit()) return nullptr;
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

void GLTest::SetUp() {
    ASSERT_NE(glTestWindow(), nullptr) << "no OpenGL context: is DISPLAY set (Xvfb)?";
}

void GLTest::TearDown() { EXPECT_EQ(glGetError(), static_cast<unsigned>(GL_NO_ERROR)); }

} // namespace vex::testing
