#include "base/GameFolders.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace vex {
namespace {

namespace fs = std::filesystem;

fs::path homeDir(const GameFolders::Environment& environment) {
    const char* home = environment("HOME");
    if (home && *home) return home;
    // A service or a cron job may run without HOME; the password database still knows it.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be ignored),
// otherwise the fallback under the home folder.
fs::path xdgDir(const GameFolders::Environment& environment, const char* variable, const char* fallback) {
    const char* value = environment(variable);
    if (value && fs::path(value).is_absolute()) return value;
    return homeDir(environment) / fallback;
}

} // namespace

GameFolders GameFolders::find(const fs::path& program, const Environment& environment) {
    GameFolders folders;
    // PREFIX/games/grumbit (or PREFIX/bin/grumbit) beside PREFIX/share/games/grumbit/.
    const fs::path data = (program.parent_path().parent_path() / "share" / "games" / "grumbit").lexically_normal();
    std::error_code error;
    if (!fs::is_directory(data / "scenes", error)) return folders; // the staged game
    folders.dataDir = data;
    folders.configDir = xdgDir(environment, "XDG_CONFIG_HOME", ".config") / "grumbit";
    folders.defaultConfigFile = data / "cfg" / "grumbit.cfg";
    folders.iconDir = (data / ".." / ".." / "icons" / "hicolor").lexically_normal();
    folders.screenshotDir = xdgDir(environment, "XDG_DATA_HOME", ".local/share") / "grumbit" / "screenshots";
    return folders;
}

GameFolders GameFolders::forThisProcess() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return GameFolders{};
    return find(program, [](const char* name) { return std::getenv(name); });
}

} // namespace vex
