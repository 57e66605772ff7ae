// Command line and configuration file: what they set, which wins, and how bad input stops the start.
#include "base/Log.h"
#include "core/StartupOptions.h"
#include "settings/SettingsManager.h"
#include "support/ExactMessage.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vex::game::StartupOptions;
using vex::testing::ScopedWorkDir;

// The game's argument vector: the program name, then args (which must outlive it).
std::vector<const char*> commandLine(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"grumbit"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return argv;
}

struct ParseCase {
    const char* name;
    std::vector<std::string> args;
    const char* configText; // written to cfg/grumbit.cfg; nullptr: no such file
    std::optional<std::string> settings;
    std::optional<unsigned> width;
    std::optional<unsigned> height;
    std::optional<bool> fullscreen;
};

void PrintTo(const ParseCase& row, std::ostream* out) { *out << row.name; }

class StartupOptionsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StartupOptionsParse, ReadsCommandLineOverConfigFile) {
    const ParseCase& row = GetParam();
    ScopedWorkDir scratch;
    if (row.configText) scratch.write("cfg/grumbit.cfg", row.configText);
    scratch.write("other.cfg", "width=640\nsettings=other.xml\n");
    StartupOptions options;
    std::ostringstream help;
    auto argv = commandLine(row.args);
    ASSERT_EQ(options.parse(static_cast<int>(argv.size()), argv.data(), help), StartupOptions::Outcome::Run);
    EXPECT_EQ(help.str(), "");
    EXPECT_EQ(options.settingsFile, row.settings);
    EXPECT_EQ(options.width, row.width);
    EXPECT_EQ(options.height, row.height);
    EXPECT_EQ(options.fullscreen, row.fullscreen);
}

INSTANTIATE_TEST_SUITE_P(Rows, StartupOptionsParse, ::testing::Values(
    ParseCase{"fileOnly", {}, "settings=cfg/settings.xml\nwidth=800\nheight=600\n", "cfg/settings.xml", 800u, 600u,
              std::nullopt},
    ParseCase{"commandLineWins", {"--width", "1280", "--settings", "mine.xml"},
              "settings=cfg/settings.xml\nwidth=800\nheight=600\n", "mine.xml", 1280u, 600u, std::nullopt},
    ParseCase{"equalsForm", {"--height=720"}, "height=600\n", std::nullopt, std::nullopt, 720u, std::nullopt},
    ParseCase{"otherConfigFile", {"--configfile", "other.cfg"}, nullptr, "other.xml", 640u, std::nullopt,
              std::nullopt},
    ParseCase{"commentsAndBlankLines", {}, "# window\n\nwidth=1024 # wide\n", std::nullopt, 1024u, std::nullopt,
              std::nullopt},
    ParseCase{"fullscreenYesOnCommandLine", {"--fullscreen", "yes"}, "fullscreen=0\n", std::nullopt,
              std::nullopt, std::nullopt, true},
    ParseCase{"fullscreenOffInFile", {}, "fullscreen=off\n", std::nullopt, std::nullopt, std::nullopt, false},
    ParseCase{"fullscreenTrueFalse", {"--fullscreen=false"}, "fullscreen=true\n", std::nullopt, std::nullopt,
              std::nullopt, false},
    ParseCase{"largestSize", {"--width", "2147483647"}, "", std::nullopt, 2147483647u, std::nullopt,
              std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct FatalCase {
    const char* name;
    std::vector<std::string> args;
    const char* configText; // nullptr: no configuration file
    const char* refusal;    // the ERROR line naming what was refused, before the message; nullptr: none
    const char* message;
};

void PrintTo(const FatalCase& row, std::ostream* out) { *out << row.name; }

class StartupOptionsFatal : public ::testing::TestWithParam<FatalCase> {};

TEST_P(StartupOptionsFatal, StopsWithCode14AndTheMessage) {
    const FatalCase& row = GetParam();
    ScopedWorkDir scratch;
    if (row.configText) scratch.write("cfg/grumbit.cfg", row.configText);
    auto argv = commandLine(row.args);
    std::ostringstream help;
    StartupOptions options;
    const std::string expected = row.refusal ? std::string("[ERROR]     ") + row.refusal + "\n" + row.message
                                             : std::string(row.message);
    EXPECT_EXIT(options.parse(static_cast<int>(argv.size()), argv.data(), help),
                ::testing::ExitedWithCode(vex::kExitFatal), vex::testing::exactMessage(expected));
}

constexpr const char* kArguments = "[EMERGENCY] Error reading arguments\n";
constexpr const char* kConfig = "[EMERGENCY] Error reading config file\n";
constexpr const char* kGoodConfig = "width=800\n";

INSTANTIATE_TEST_SUITE_P(Rows, StartupOptionsFatal, ::testing::Values(
    FatalCase{"nonNumericWidth", {"--width", "abc"}, kGoodConfig,
              "Command line: the argument ('abc') for option '--width' is invalid", kArguments},
    FatalCase{"negativeWidth", {"--width", "-5"}, kGoodConfig,
              "Command line: the argument ('-5') for option '--width' is invalid", kArguments},
    FatalCase{"widthBeyondInt", {"--height", "2147483648"}, kGoodConfig,
              "Command line: the argument ('2147483648') for option '--height' is invalid", kArguments},
    FatalCase{"trailingLetters", {"--width", "800px"}, kGoodConfig,
              "Command line: the argument ('800px') for option '--width' is invalid", kArguments},
    FatalCase{"unknownOption", {"--speed", "3"}, kGoodConfig, "Command line: unrecognised option '--speed'",
              kArguments},
    FatalCase{"missingValue", {"--width"}, kGoodConfig,
              "Command line: the required argument for option '--width' is missing", kArguments},
    FatalCase{"notABoolean", {"--fullscreen", "maybe"}, kGoodConfig,
              "Command line: the argument ('maybe') for option '--fullscreen' is invalid. Valid choices are "
              "'on|off', 'yes|no', '1|0' and 'true|false'", kArguments},
    // The options library's own message never ends on a name or value that holds one of its placeholders.
    FatalCase{"placeholderInAName", {}, "w%canonical_option%=1\n",
              "cfg/grumbit.cfg: unrecognised option 'w%canonical_option%'", kConfig},
    FatalCase{"placeholderInAValue", {"--width", "%value%"}, kGoodConfig,
              "Command line: the value of option '--width' is invalid", kArguments},
    FatalCase{"placeholderInAnUnknownOption", {"--%canonical_option%"}, kGoodConfig,
              "Command line: unrecognised option '--%canonical_option%'", kArguments},
    FatalCase{"versionIsNoConfigName", {}, "version=1\n",
              "cfg/grumbit.cfg: unrecognised option 'version'", kConfig},
    FatalCase{"nonNumericWidthInFile", {}, "width=abc\n",
              "cfg/grumbit.cfg: the argument ('abc') for option 'width' is invalid", kConfig},
    FatalCase{"negativeHeightInFile", {}, "height=-1\n",
              "cfg/grumbit.cfg: the argument ('-1') for option 'height' is invalid", kConfig},
    FatalCase{"unknownNameInFile", {}, "speed=3\n", "cfg/grumbit.cfg: unrecognised option 'speed'", kConfig},
    FatalCase{"lineWithoutEquals", {}, "width\n",
              "cfg/grumbit.cfg: the options configuration file contains an invalid line 'width'", kConfig},
    FatalCase{"notABooleanInFile", {}, "fullscreen=maybe\n",
              "cfg/grumbit.cfg: the argument ('maybe') for option 'fullscreen' is invalid. Valid choices are "
              "'on|off', 'yes|no', '1|0' and 'true|false'", kConfig},
    FatalCase{"missingDefaultConfigFile", {}, nullptr, nullptr,
              "[EMERGENCY] Error opening config file cfg/grumbit.cfg\n"},
    FatalCase{"missingNamedConfigFile", {"--configfile", "nowhere.cfg"}, kGoodConfig, nullptr,
              "[EMERGENCY] Error opening config file nowhere.cfg\n"},
    FatalCase{"configFileIsADirectory", {"--configfile", "cfg"}, kGoodConfig,
              "cfg is a folder, not a regular file: not read",
              "[EMERGENCY] Error opening config file cfg\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Boost's own rendering of the description, pinned so a change of an option's name or text shows.
constexpr const char* kHelpText =
    "Allowed Parameters:\n"
    "  --help                              Get this help message.\n"
    "  --configfile arg (=cfg/grumbit.cfg) Config file.\n"
    "  --settings arg                      Game settings.\n"
    "  --width arg                         Window width.\n"
    "  --height arg                        Window height.\n"
    "  --fullscreen arg                    Fullscreen.\n"
    "\n";

TEST(StartupHelp, PrintsTheHelpTextWithoutReadingTheConfigFile) {
    // No cfg/grumbit.cfg here: reading it would stop the process with code 14.
    ScopedWorkDir scratch;
    const std::vector<std::vector<std::string>> commandLines{{"--help"}, {"--width", "800", "--help"}};
    for (const std::vector<std::string>& args : commandLines) {
        SCOPED_TRACE(args.size());
        auto argv = commandLine(args);
        std::ostringstream help;
        StartupOptions options;
        EXPECT_EQ(options.parse(static_cast<int>(argv.size()), argv.data(), help), StartupOptions::Outcome::HelpShown);
        EXPECT_EQ(help.str(), kHelpText);
    }
}

TEST(StartupOptionsApply, CommandLineValuesOverrideTheLoadedSettings) {
    ScopedWorkDir scratch;
    scratch.write("cfg/grumbit.cfg", "width=800\nfullscreen=yes\n");
    auto& settings = vex::settings::SettingsManager::instance();
    settings.setInt("width", 1024);
    settings.setInt("height", 768);
    settings.setInt("fullscreen", 0);
    StartupOptions options;
    std::ostringstream help;
    const std::vector<std::string> args{"--width", "1600"};
    auto argv = commandLine(args);
    ASSERT_EQ(options.parse(static_cast<int>(argv.size()), argv.data(), help), StartupOptions::Outcome::Run);
    options.applyTo(settings);
    EXPECT_EQ(settings.getInt("width"), 1600);
    EXPECT_EQ(settings.getInt("height"), 768);
    EXPECT_EQ(settings.getInt("fullscreen"), 1);
}

TEST(StartupOptionsConfigText, ReadsTheFileFormatWithoutACommandLine) {
    struct Row {
        const char* name;
        const char* text;
        bool read;
        std::optional<unsigned> width;
    } rows[] = {
        {"sizeAndComment", "# mine\nwidth=800 # wide\n", true, 800u},
        {"empty", "", true, std::nullopt},
        {"unknownName", "speed=3\n", false, std::nullopt},
        {"widthBeyondInt", "width=2147483648\n", false, std::nullopt},
        {"noEquals", "width\n", false, std::nullopt},
        {"windowsLineEnds", "# mine\r\nwidth=800\r\nsettings=cfg/settings.xml\r\n", true, 800u},
        {"byteOrderMark", "\xEF\xBB\xBFwidth=800\n", true, 800u},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartupOptions options;
        std::istringstream text(row.text);
        EXPECT_EQ(options.readConfig(text), row.read);
        EXPECT_EQ(options.width, row.width);
        if (row.read && std::string(row.text).find("settings=") != std::string::npos)
            EXPECT_EQ(options.settingsFile, std::optional<std::string>("cfg/settings.xml"));
    }
}

} // namespace
