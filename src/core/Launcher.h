// The program from start to end on the main thread: options, settings, stop signals, the game thread.
#pragma once

#include <ostream>

namespace vex::game {

class Launcher {
public:
    // Returns the process exit code: 0 after a normal end, 1 after writing the help text to helpOut.
    // Fatal start-up errors end the process with code 14.
    static int run(int argc, const char* const argv[], std::ostream& helpOut);
};

} // namespace vex::game
