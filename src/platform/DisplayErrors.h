// X errors end the game in its own way. Xlib's default handlers print and call exit(), which ends the game
// with code 1 and runs the process's exit handlers; the game's fatal errors end with code 14 and run nothing.
#pragma once

namespace vex::platform {

class DisplayErrors {
public:
    // Makes a failed X request and a lost connection to the X server fatal: an EMERGENCY line naming the
    // error and the request (or the display), exit code 14. Needs GLFW's display connection (an initialised
    // GLFW). GLFW puts Xlib's default handler back after it creates a window or a context, so call this
    // after that.
    static void install();
};

} // namespace vex::platform
