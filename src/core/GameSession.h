// The game from its settings to its end on the main thread: stop signals, the installed game's folders,
// the settings, and the game thread that opens the window.
#pragma once

#include "base/GameFolders.h"
#include "core/StartupOptions.h"

namespace vex::game {

class GameSession {
public:
    // Runs the game with the options read; returns exit code 0 after a normal end. Fatal errors end the
    // process with their own code.
    static int run(StartupOptions& options, const GameFolders& folders);
};

} // namespace vex::game
