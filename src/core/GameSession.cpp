#include "core/GameSession.h"

#include "base/GameFolders.h"
#include "base/Log.h"
#include "core/DefaultGameDirector.h"
#include "core/GameManager.h"
#include "scenegraph/Screenshot.h"
#include "settings/SettingsManager.h"

#include <csignal>
#include <filesystem>
#include <system_error>

#include <pthread.h>
#include <unistd.h>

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

// The installed game reads its data from its own folder. The files the player named keep their meaning
// relative to the player's working directory; without one, the settings archive lives in the player's
// configuration folder, copied from the installed defaults on the first run.
void enterInstalledGame(StartupOptions& options, const GameFolders& folders) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (options.settingsFile) {
        options.settingsFile = fs::absolute(*options.settingsFile, error).string();
    } else {
        const fs::path archive = folders.configDir / "settings.xml";
        if (!fs::exists(archive, error)) {
            // The cause named is the first step that failed: a folder that cannot be made is reported as
            // such, not as the copy's missing target.
            fs::create_directories(folders.configDir, error);
            if (!error && fs::copy_file(folders.dataDir / "cfg" / "settings.xml", archive, error))
                logInfo("Created %s from the defaults\n", archive.c_str());
            else // the built-in defaults stand in, and the end of the game still tries to save them there
                logError("Couldn't create %s: %s\n", archive.c_str(), error.message().c_str());
        }
        options.settingsFile = archive.string();
    }
    if (chdir(folders.dataDir.c_str()) != 0)
        fatal(kExitFatal, LogLevel::Emergency, "Couldn't enter the data folder %s\n", folders.dataDir.c_str());
}

} // namespace

int GameSession::run(StartupOptions& options, const GameFolders& folders) {
    using settings::SettingsManager;

    // Created before the handler can run, so the handler never constructs it.
    GameManager& game = GameManager::instance();
    installStopHandler();
    if (folders.installed()) enterInstalledGame(options, folders);
    scenegraph::Screenshot::instance().setFolder(folders.screenshotDir);
    game.setIconFolder(folders.iconDir);
    if (options.settingsFile) SettingsManager::instance().load(*options.settingsFile);
    options.applyTo(SettingsManager::instance());
    game.setDirector(std::make_unique<DefaultGameDirector>(game.levelState()));
    game.start();
    deliverStopSignals();
    game.waitForEnd();
    SettingsManager::cleanup();
    return kExitNormal;
}

} // namespace vex::game
