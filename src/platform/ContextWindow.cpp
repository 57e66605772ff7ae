#include "platform/ContextWindow.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>

namespace vex::platform {
namespace {

// major 0: no version asked for, the driver's default context.
void contextHints(int major, int minor, bool visible) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    if (major != 0) {
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, major);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, minor);
    }
    // Profiles exist from 3.2 on; GLFW refuses a 3.0 request that names one.
    glfwWindowHint(GLFW_OPENGL_PROFILE, minor >= 2 ? GLFW_OPENGL_COMPAT_PROFILE : GLFW_OPENGL_ANY_PROFILE);
    glfwWindowHint(GLFW_RED_BITS, 8);
    glfwWindowHint(GLFW_GREEN_BITS, 8);
    glfwWindowHint(GLFW_BLUE_BITS, 8);
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    // The window's class, as the desktop entry names it (StartupWMClass), ties the window to its launcher.
    glfwWindowHintString(GLFW_X11_CLASS_NAME, ContextWindow::kWindowClass);
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, ContextWindow::kWindowClass);
}

} // namespace

GLFWwindow* ContextWindow::open(int width, int height, const char* title, GLFWmonitor* monitor, bool visible) {
    contextHints(3, 3, visible);
    if (GLFWwindow* window = glfwCreateWindow(width, height, title, monitor, nullptr)) return window;
    contextHints(3, 0, visible);
    if (GLFWwindow* window = glfwCreateWindow(width, height, title, monitor, nullptr)) return window;
    // A driver below 3.0 still opens a window, so that the caller can tell the player the version is
    // too old rather than that no window opened.
    contextHints(0, 0, visible);
    return glfwCreateWindow(width, height, title, monitor, nullptr);
}

int ContextWindow::largestSide() {
    GLint viewport[2] = {0, 0}, texture = 0, renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    return std::min({viewport[0], viewport[1], texture, renderbuffer});
}

} // namespace vex::platform
