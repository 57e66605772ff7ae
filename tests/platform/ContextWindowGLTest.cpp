// The game window's context: the 3.3 compatibility profile, the 3.0 fall-back, an older context below it,
// and the size limit that the context reports. Each case that changes Mesa's version runs in a process
// of its own.
#include "platform/ContextWindow.h"
#include "support/GLTestContext.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using vex::platform::ContextWindow;

// The context version of a hidden window opened the game's way under the version Mesa is told to offer
// (nullptr: what it has), as major * 10 + minor; 0 when no window opens.
int openedVersion(const char* mesaVersion) {
    if (mesaVersion) setenv("MESA_GL_VERSION_OVERRIDE", mesaVersion, 1);
    if (!vex::testing::initGlfw()) return -1;
    GLFWwindow* window = ContextWindow::open(64, 48, "Grumbit 3D test", nullptr, false);
    if (!window) return 0;
    return glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MAJOR) * 10 +
           glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MINOR);
}

TEST(ContextWindowGLTest, OpensThe33CompatibilityProfile) {
    ASSERT_GE(openedVersion(nullptr), 33);
    GLFWwindow* window = ContextWindow::open(64, 48, "Grumbit 3D test", nullptr, false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_OPENGL_PROFILE), GLFW_OPENGL_COMPAT_PROFILE);
    glfwDestroyWindow(window);
}

// Below 3.0 the window still opens with the driver's older context, so the game can name the version
// as the problem instead of the window.
TEST(ContextWindowGLTest, FallsBackTo30WhereNo33ContextCanBeMadeAndToTheOlderOneBelow) {
    EXPECT_EXIT(std::exit(openedVersion("3.0") == 30 ? 0 : 1), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(openedVersion("3.2") == 32 ? 0 : 1), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(openedVersion("2.1") == 21 ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(ContextWindowGLTest, LargestSideIsTheSmallestOfTheCurrentContextsLimits) {
    ASSERT_TRUE(vex::testing::initGlfw());
    GLFWwindow* window = ContextWindow::open(64, 48, "Grumbit 3D test", nullptr, false);
    ASSERT_NE(window, nullptr);
    glfwMakeContextCurrent(window);
    GLint viewport[2] = {}, texture = 0, renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    const int expected = std::min({viewport[0], viewport[1], texture, renderbuffer});
    EXPECT_GE(expected, 1024);
    EXPECT_EQ(ContextWindow::largestSide(), expected);
    glfwDestroyWindow(window);
}

} // namespace
