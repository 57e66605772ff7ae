// Where the game reads its data and keeps the player's files. The staged game (build/game/) uses its
// working directory for all of it. The installed game (PREFIX/games/grumbit) finds its data in
// PREFIX/share/games/grumbit/ from the program's own location, so it runs from any working directory,
// and keeps the player's files in the XDG folders of the user.
#pragma once

#include <filesystem>
#include <functional>

namespace vex {

class GameFolders {
public:
    // Reads one environment variable; nullptr when it is unset.
    using Environment = std::function<const char*(const char* name)>;

    // The folders of the program at the absolute path program, under the given environment.
    static GameFolders find(const std::filesystem::path& program, const Environment& environment);
    // The same for the running process (/proc/self/exe and getenv).
    static GameFolders forThisProcess();

    bool installed() const { return !dataDir.empty(); }

    // Installed only (empty for the staged game): the data, the player's configuration folder
    // ($XDG_CONFIG_HOME/grumbit, ~/.config/grumbit when unset) and the default configuration file.
    std::filesystem::path dataDir;
    std::filesystem::path configDir;
    // "cfg/grumbit.cfg" in the working directory, or the one installed with the data.
    std::filesystem::path defaultConfigFile = "cfg/grumbit.cfg";
    // "screenshots" in the working directory, or $XDG_DATA_HOME/grumbit/screenshots
    // (~/.local/share/grumbit/screenshots when unset).
    std::filesystem::path screenshotDir = "screenshots";
    // The desktop icons the window shows: "icons/hicolor" in the working directory, or the installed
    // PREFIX/share/icons/hicolor.
    std::filesystem::path iconDir = "icons/hicolor";
};

} // namespace vex
