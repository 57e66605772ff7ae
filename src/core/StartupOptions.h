// The command line and the configuration file it names: window size, full screen, the settings archive.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace vex::settings { class SettingsManager; }

namespace vex::game {

class StartupOptions {
public:
    enum class Outcome { Run, HelpShown, VersionShown };

    // defaultConfigFile: read when --configfile names none ("cfg/grumbit.cfg" in the working directory
    // for the staged game, the installed one for the installed game).
    explicit StartupOptions(std::string defaultConfigFile = "cfg/grumbit.cfg")
        : defaultConfigFile(std::move(defaultConfigFile)) {}

    // Reads the command line, then the configuration file (the default one unless --configfile names
    // another); values on the command line win. With --help writes the help text to helpOut and reads no
    // file; so does --version (which the help text leaves out) with the line "Grumbit 3D VERSION". Every
    // parse error and a configuration file that cannot be opened are fatal (code 14), a refused option
    // or value first named on an ERROR line.
    Outcome parse(int argc, const char* const argv[], std::ostream& helpOut);

    // Takes the values of configuration-file text (name=value lines, # comments) as parse does for the
    // file when the command line gives none. Returns false on what the game reports as "Error reading
    // config file": an unknown name, a bad value, a malformed line.
    bool readConfig(std::istream& text);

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
