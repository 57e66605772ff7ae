#include "core/Launcher.h"

#include "core/GameManager.h"
#include "core/StartupOptions.h"
#include "platform/Log.h"
#include "settings/SettingsManager.h"

#include <csignal>

namespace vex::game {
namespace {

// Runs on whichever thread the signal hits, possibly inside malloc: fixed lines and the atomic flag only.
void onStopSignal(int) {
    logSignalSafe(LogLevel::Info, "Exiting...\n");
    GameManager::instance().stopFromSignal();
}

void installStopHandler() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int Launcher::run(int argc, const char* const argv[], std::ostream& helpOut) {
    using settings::SettingsManager;

    StartupOptions options;
    if (options.parse(argc, argv, helpOut) == StartupOptions::Outcome::HelpShown) return kExitHelp;
    // Created before the handler can run, so the handler never constructs it.
    GameManager& game = GameManager::instance();
    installStopHandler();
    if (options.settingsFile) SettingsManager::instance().load(*options.settingsFile);
    options.applyTo(SettingsManager::instance());
    game.start();
    game.waitForEnd();
    SettingsManager::cleanup();
    return kExitNormal;
}

} // namespace vex::game
