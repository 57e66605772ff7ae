// The start of the program, up to the game: the options are read and decide whether the game runs.
#pragma once

#include "base/GameFolders.h"
#include "core/StartupOptions.h"

#include <functional>
#include <ostream>

namespace vex::game {

class Launcher {
public:
    // Runs the game with the options read and the folders of this process; returns the exit code.
    using Game = std::function<int(StartupOptions& options, const GameFolders& folders)>;

    // First opens /dev/null onto closed standard descriptors and ignores broken pipes (StandardStreams).
    // Returns the process exit code: the game's, 0 after writing the version to helpOut (--version), or
    // 1 after writing the help text there; both before any file is read and without running the game.
    // Fatal start-up errors end the process with code 14.
    static int run(int argc, const char* const argv[], std::ostream& helpOut, const Game& game);
};

} // namespace vex::game
