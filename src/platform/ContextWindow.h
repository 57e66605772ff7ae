// The game's window with its OpenGL context, made through GLFW (which must be initialised).
#pragma once

struct GLFWmonitor;
struct GLFWwindow;

namespace vex::platform {

class ContextWindow {
public:
    // The X11 class and instance name of the window, as the desktop entry's StartupWMClass names it.
    static constexpr const char* kWindowClass = "grumbit";

    // A window with an OpenGL 3.3 compatibility-profile context, or a 3.0 context where 3.3 cannot be made,
    // or else the driver's default context of an older version (the caller checks the version); colour
    // 8/8/8, alpha 0, depth 24, stencil 8; the class kWindowClass; full screen on monitor unless it is
    // null. Null when no window with a context can be made. The context is not made current.
    static GLFWwindow* open(int width, int height, const char* title, GLFWmonitor* monitor, bool visible = true);

    // The largest width and height the OpenGL implementation of the current context takes for the window
    // and its frame-buffer targets (viewport, textures, renderbuffers).
    static int largestSide();
};

} // namespace vex::platform
