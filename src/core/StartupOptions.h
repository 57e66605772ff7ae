// The command line and the configuration file it names: window size, full screen, the settings archive.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace vex::settings { class SettingsManager; }

namespace vex::game {

class StartupOptions {
public:
    enum class Outcome { Run, HelpShown };

    // defaultConfigFile: read when --configfile names none ("cfg/grumbit.cfg" in the working directory
    // for the staged game, the installed one for the installed game).
    explicit StartupOptions(std::string defaultConfigFile = "cfg/grumbit.cfg")
        : defaultConfigFile(std::move(defaultConfigFile)) {}

    // Reads the command line, then the configuration file (the default one unless --configfile names
    // another); values on the command line win. With --help writes the help text to helpOut and reads no
    // file. Every parse error and a configuration file that cannot be opened are fatal (code 14).
    Outcome parse(int argc, const char* const argv[], std::ostream& helpOut);

    // Sets the window options that were given (width, height, fullscreen as 1/0) over the settings.
    void applyTo(settings::SettingsManager& settings) const;

    std::string defaultConfigFile;
    std::string configFile;
    std::optional<std::string> settingsFile;
    std::optional<unsigned> width;
    std::optional<unsigned> height;
    std::optional<bool> fullscreen;
};

} // namespace vex::game
