// Entry point: options and configuration file, settings, the stop signals, the game thread.
#include "core/GameManager.h"
#include "core/StartupOptions.h"
#include "platform/Log.h"
#include "settings/SettingsManager.h"

#include <csignal>
#include <iostream>

namespace {

void onStopSignal(int) {
    vex::logSignalSafe(vex::LogLevel::Info, "Exiting...\n");
    vex::game::GameManager::instance().stopFromSignal();
}

void installStopHandler() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    using vex::game::GameManager;
    using vex::settings::SettingsManager;

    vex::game::StartupOptions options;
    if (options.parse(argc, argv, std::cout) == vex::game::StartupOptions::Outcome::HelpShown)
        return vex::kExitScanner;
    // Created before the handler can run, so the handler never constructs it.
    GameManager& game = GameManager::instance();
    installStopHandler();
    if (options.settingsFile) SettingsManager::instance().load(*options.settingsFile);
    options.applyTo(SettingsManager::instance());
    game.start();
    game.waitForEnd();
    SettingsManager::cleanup();
    return vex::kExitNormal;
}
