#include "core/Launcher.h"

#include "base/Log.h"

namespace vex::game {

int Launcher::run(int argc, const char* const argv[], std::ostream& helpOut, const Game& game) {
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
