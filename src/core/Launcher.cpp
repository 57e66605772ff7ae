#include "core/Launcher.h"

#include "base/Log.h"
#include "base/StandardStreams.h"

namespace vex::game {

int Launcher::run(int argc, const char* const argv[], std::ostream& helpOut, const Game& game) {
    // Before anything opens a descriptor of its own, so none of them can become the log.
    if (!StandardStreams::openClosedOntoNull()) return kExitFatal; // no /dev/null, and no log to say so
    StandardStreams::ignoreBrokenPipes();
    const GameFolders folders = GameFolders::forThisProcess();
    StartupOptions options(folders.defaultConfigFile.string());
    switch (options.parse(argc, argv, helpOut)) {
    case StartupOptions::Outcome::HelpShown: return kExitHelp;
    case StartupOptions::Outcome::VersionShown: return kExitNormal;
    case StartupOptions::Outcome::Run: break;
    }
    return game(options, folders);
}

} // namespace vex::game
