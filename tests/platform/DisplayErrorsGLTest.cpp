// X errors end the game with an EMERGENCY line and code 14 instead of Xlib's exit(1), also after the calls
// the game makes on its window once it is open.
#include "platform/ContextWindow.h"
#include "platform/DisplayErrors.h"
#include "base/Log.h"
#include "support/ExactMessage.h"
#include "support/GLTestContext.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool, Status) would break its headers.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

using vex::platform::DisplayErrors;

GLFWwindow* openGameWindow() {
    if (!vex::testing::initGlfw()) return nullptr;
    GLFWwindow* window = vex::platform::ContextWindow::open(64, 48, "Grumbit 3D test", nullptr, false);
    DisplayErrors::install();
    return window;
}

TEST(DisplayErrorsGLTest, FailedRequestIsFatalAndNamed) {
    EXPECT_EXIT(
        {
            if (!openGameWindow()) std::exit(2);
            Display* display = glfwGetX11Display();
            XDestroyWindow(display, 0x1fffffff); // no such window
            XSync(display, False);
            std::exit(0);
        },
        ::testing::ExitedWithCode(vex::kExitFatal),
        vex::testing::exactMessage("[EMERGENCY] X error BadWindow (invalid Window parameter) in request X_DestroyWindow\n"));
}

TEST(DisplayErrorsGLTest, LostConnectionIsFatal) {
    const std::string name = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    EXPECT_EXIT(
        {
            if (!openGameWindow()) std::exit(2);
            Display* display = glfwGetX11Display();
            close(ConnectionNumber(display));
            XSync(display, False);
            std::exit(0);
        },
        ::testing::ExitedWithCode(vex::kExitFatal),
        vex::testing::exactMessage("[EMERGENCY] Lost the connection to the X display " + name + "\n"));
}

// GLFW puts Xlib's default handler back after some of its calls; none of those the game makes later may.
TEST(DisplayErrorsGLTest, HandlersStayThroughTheGamesWindowCalls) {
    GLFWwindow* window = openGameWindow();
    ASSERT_NE(window, nullptr);
    XErrorHandler installed = XSetErrorHandler(nullptr);
    XIOErrorHandler installedIO = XSetIOErrorHandler(nullptr);
    XSetErrorHandler(installed);
    XSetIOErrorHandler(installedIO);

    glfwMakeContextCurrent(window);
    glfwSetWindowSize(window, 80, 60);
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    glfwShowWindow(window);
    glfwSwapBuffers(window);
    glfwPollEvents();
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    glfwGetKey(window, GLFW_KEY_W);

    EXPECT_EQ(XSetErrorHandler(installed), installed);
    EXPECT_EQ(XSetIOErrorHandler(installedIO), installedIO);
    glfwDestroyWindow(window);
}

} // namespace
