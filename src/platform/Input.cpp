#include "platform/Input.h"

#include "base/KeyTranslation.h"
#include "platform/Gamepad.h"

#include <GLFW/glfw3.h>

namespace vex::platform {

bool isKeyDown(int glfw2Key) {
    GLFWwindow* window = glfwGetCurrentContext();
    int key = keys::KeyTranslation::toGlfw3(glfw2Key);
    if (!window || key == GLFW_KEY_UNKNOWN) return false;
    return glfwGetKey(window, key) == GLFW_PRESS || Gamepad::instance().holds(glfw2Key);
}

void getMousePos(int& x, int& y) {
    x = 0;
    y = 0;
    GLFWwindow* window = glfwGetCurrentContext();
    if (!window) return;
    double cursorX = 0.0, cursorY = 0.0;
    glfwGetCursorPos(window, &cursorX, &cursorY);
    x = static_cast<int>(cursorX);
    y = static_cast<int>(cursorY);
}

void setMousePos(int x, int y) {
    if (GLFWwindow* window = glfwGetCurrentContext()) glfwSetCursorPos(window, x, y);
}

void swapBuffers() {
    if (GLFWwindow* window = glfwGetCurrentContext()) glfwSwapBuffers(window);
}

void pollEvents() { glfwPollEvents(); }

double time() { return glfwGetTime(); }

} // namespace vex::platform
