#include "core/Launcher.h"

#include "base/Log.h"

namespace vex::game {

int Launcher::run(int argc, const char* const argv[], std::ostream& helpOut, const Game& game) {
    const GameFolders folders = GameFolders::forThisProcess();
    StartupOptions options(folders.defaultConfigFile.string());
    if (options.parse(argc, argv, helpOut) == StartupOptions::Outcome::HelpShown) return kExitHelp;
    return game(options, folders);
}

} // namespace vex::game
