#include "core/StartupOptions.h"

#include "base/DataFile.h"
#include "base/Log.h"
#include "settings/SettingsManager.h"

#include <boost/program_options.hpp>

#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace po = boost::program_options;

namespace vex::game {
namespace {

// A window width or height. The library's own unsigned reading wraps "-5" around to 4294967291; a
// size is a plain decimal number that fits the int setting it ends up in.
struct WindowSize {
    unsigned value = 0;
};

void validate(boost::any& result, const std::vector<std::string>& tokens, WindowSize*, int) {
    po::validators::check_first_occurrence(result);
    const std::string& token = po::validators::get_single_string(tokens);
    if (token.empty() || token.find_first_not_of("0123456789") != std::string::npos || token.size() > 10)
        throw po::invalid_option_value(token);
    unsigned long long size = std::stoull(token);
    if (size > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
        throw po::invalid_option_value(token);
    result = WindowSize{static_cast<unsigned>(size)};
}

// The options the help text lists, in the order it lists them.
po::options_description describeOptions(const std::string& defaultConfigFile) {
    po::options_description description("Allowed Parameters");
    description.add_options()
        ("help", "Get this help message.")
        ("configfile", po::value<std::string>()->default_value(defaultConfigFile), "Config file.")
        ("settings", po::value<std::string>(), "Game settings.")
        ("width", po::value<WindowSize>(), "Window width.")
        ("height", po::value<WindowSize>(), "Window height.")
        ("fullscreen", po::value<bool>(), "Fullscreen.");
    return description;
}

// What the command line takes besides: --version, which the help text leaves out so that it stays the
// list of what the game and its configuration file share.
po::options_description describeCommandLine(const po::options_description& shared) {
    po::options_description commandLine;
    commandLine.add(shared).add_options()("version", "Print the version.");
    return commandLine;
}

template <class T>
std::optional<T> valueOf(const po::variables_map& values, const char* name) {
    if (!values.count(name)) return std::nullopt;
    return values[name].as<T>();
}

std::optional<unsigned> sizeOf(const po::variables_map& values, const char* name) {
    if (!values.count(name)) return std::nullopt;
    return values[name].as<WindowSize>().value;
}

// The options library keeps a carriage return in the value and takes a byte-order mark for part of the
// first name: a file saved on Windows reads as the same file with plain line ends.
std::string withPlainLineEnds(std::istream& text) {
    std::string content((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    if (content.starts_with("\xEF\xBB\xBF")) content.erase(0, 3);
    std::string plain;
    plain.reserve(content.size());
    for (size_t at = 0; at < content.size(); ++at)
        if (!(content[at] == '\r' && at + 1 < content.size() && content[at + 1] == '\n')) plain += content[at];
    return plain;
}

// What the options library refused, for the ERROR line. Its own message puts the option's name and value
// into a template by replacing placeholders such as "%canonical_option%" until none is left, which never
// ends when the name or value holds one itself: input with a '%' gets a message built here instead,
// which names the option but repeats no value.
std::string refusalText(const po::error& refusal, bool inputHoldsPercent) {
    if (!inputHoldsPercent) return refusal.what();
    const auto* named = dynamic_cast<const po::error_with_option_name*>(&refusal);
    const std::string option = named ? "'" + named->get_option_name() + "'" : std::string("an option");
    if (dynamic_cast<const po::unknown_option*>(&refusal)) return "unrecognised option " + option;
    if (dynamic_cast<const po::invalid_config_file_syntax*>(&refusal)) return "an invalid line";
    if (dynamic_cast<const po::invalid_command_line_syntax*>(&refusal))
        return "the command line is malformed at option " + option;
    if (dynamic_cast<const po::multiple_occurrences*>(&refusal)) return "option " + option + " is given more than once";
    return "the value of option " + option + " is invalid";
}

bool holdsPercent(std::string_view text) { return text.find('%') != std::string_view::npos; }

// Values already in the map (from the command line) keep precedence over the file's. A refusal names
// what was refused (the option and its value) on an ERROR line of its own, as source: message.
bool storeConfig(std::istream& text, const std::string& source, const po::options_description& description,
                 po::variables_map& values) {
    const std::string content = withPlainLineEnds(text);
    try {
        std::istringstream plain(content);
        po::store(po::parse_config_file(plain, description), values);
        po::notify(values);
    } catch (const po::error& refusal) {
        logError("%s: %s\n", source.c_str(), refusalText(refusal, holdsPercent(content)).c_str());
        return false;
    }
    return true;
}

void takeValues(const po::variables_map& values, StartupOptions& options) {
    options.settingsFile = valueOf<std::string>(values, "settings");
    options.width = sizeOf(values, "width");
    options.height = sizeOf(values, "height");
    options.fullscreen = valueOf<bool>(values, "fullscreen");
}

} // namespace

StartupOptions::Outcome StartupOptions::parse(int argc, const char* const argv[], std::ostream& helpOut) {
    const po::options_description description = describeOptions(defaultConfigFile);
    po::variables_map values;
    // Every error of the options library, not only a bad value, stops the start in the same way.
    try {
        po::store(po::parse_command_line(argc, argv, describeCommandLine(description)), values);
    } catch (const po::error& refusal) {
        bool percent = false;
        for (int i = 1; i < argc; ++i) percent = percent || holdsPercent(argv[i]);
        logError("Command line: %s\n", refusalText(refusal, percent).c_str());
        fatal(kExitFatal, LogLevel::Emergency, "Error reading arguments\n");
    }
    if (values.count("help")) {
        helpOut << description << "\n";
        return Outcome::HelpShown;
    }
    if (values.count("version")) {
        helpOut << "Grumbit 3D " << GRUMBIT_VERSION << "\n";
        return Outcome::VersionShown;
    }
    configFile = values["configfile"].as<std::string>();
    // A directory opens like an empty file and a pipe would block: the player meant a file and must hear
    // that it is not one.
    std::ifstream file;
    if (DataFile::check(configFile, FileKind::Config) == DataFile::Verdict::Readable) file.open(configFile);
    if (!file.is_open()) fatal(kExitFatal, LogLevel::Emergency, "Error opening config file %s\n", configFile.c_str());
    if (!storeConfig(file, configFile, description, values))
        fatal(kExitFatal, LogLevel::Emergency, "Error reading config file\n");
    takeValues(values, *this);
    return Outcome::Run;
}

bool StartupOptions::readConfig(std::istream& text) {
    const po::options_description description = describeOptions(defaultConfigFile);
    po::variables_map values;
    if (!storeConfig(text, "Config file", description, values)) return false;
    takeValues(values, *this);
    return true;
}

void StartupOptions::applyTo(settings::SettingsManager& settings) const {
    if (width) settings.setInt("width", static_cast<int>(*width));
    if (height) settings.setInt("height", static_cast<int>(*height));
    if (fullscreen) settings.setInt("fullscreen", *fullscreen ? 1 : 0);
}

} // namespace vex::game
