#include "core/Launcher.h"

#include "base/Log.h"
#include "core/DefaultGameDirector.h"
#include "core/GameManager.h"
#include "core/StartupOptions.h"
#include "settings/SettingsManager.h"

#include <csignal>

#include <pthread.h>

namespace vex::game {
namespace {

// Runs on whichever thread the signal hits, possibly inside malloc: fixed lines and the atomic flag only.
void onStopSignal(int) {
    logSignalSafe(LogLevel::Info, "Exiting...\n");
    GameManager::instance().stopFromSignal();
}

sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// The signals stay blocked until the loop runs: a stop that arrives while the settings load would
// otherwise be undone by start, which sets the running flag. The game thread inherits the blocked
// mask, so the handler runs on the main thread, which only waits.
void installStopHandler() {
    sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void deliverStopSignals() {
    sigset_t signals = stopSignals();
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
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
    game.setDirector(std::make_unique<DefaultGameDirector>());
    game.start();
    deliverStopSignals();
    game.waitForEnd();
    SettingsManager::cleanup();
    return kExitNormal;
}

} // namespace vex::game
