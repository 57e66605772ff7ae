// A hidden GLFW window with a current OpenGL 3.3 compatibility context, one per test process.
// Suites that need it end in GLTest and derive from GLTest (it checks glGetError() after each case).
#pragma once

#include <gtest/gtest.h>

struct GLFWwindow;

namespace vex::testing {

// glfwInit, made again when the display drops the connection: Xvfb now and then closes a connection that
// arrives just as another client's closes (measured: one in twenty when a client connects right after
// one left), and test processes start while others end. False when GLFW cannot start at all.
bool initGlfw();
// Creates the window on first use (needs DISPLAY, for example Xvfb); null if it cannot, and then GLTest
// ends the program with what GLFW refused.
GLFWwindow* glTestWindow(int width = 320, int height = 240);
// For tests that open the game's own window and end GLFW as the game does: closes the hidden window
// first, so that no context of a closed display stays current; the next glTestWindow makes a new one.
// GLFW stays initialised (initGlfw), so the game's own glfwInit makes no connection of its own.
void closeGLTestWindow();

class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace vex::testing
