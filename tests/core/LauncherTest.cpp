// The start of the game up to the game itself: --help prints the options with the default configuration
// file of this process and ends with code 1, --version prints the version and ends with code 0, both before
// any file is read and without the game; otherwise the game runs with the options read, and its exit code
// is the process's.
#include "base/Log.h"
#include "core/Launcher.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using vex::game::Launcher;
using vex::game::StartupOptions;

struct EarlyEndCase {
    const char* name;
    std::vector<const char*> argv;
    int exitCode;
    const char* printed; // a line the text written to the help stream holds
};

TEST(LauncherTest, HelpAndVersionEndTheStartWithoutTheGame) {
    const std::vector<EarlyEndCase> rows{
        {"help", {"grumbit", "--help"}, vex::kExitHelp, "--configfile arg (=cfg/grumbit.cfg) Config file.\n"},
        {"helpAfterAnOption", {"grumbit", "--width", "800", "--help"}, vex::kExitHelp, "--width arg"},
        {"version", {"grumbit", "--version"}, vex::kExitNormal, "Grumbit 3D " GRUMBIT_TEST_VERSION "\n"},
        {"versionAfterAnOption", {"grumbit", "--width", "800", "--version"}, vex::kExitNormal, "Grumbit 3D "},
    };
    for (const EarlyEndCase& row : rows) {
        SCOPED_TRACE(row.name);
        // No cfg/grumbit.cfg here: reading it would stop the process with code 14.
        vex::testing::ScopedWorkDir scratch;
        std::ostringstream help;
        bool gameRan = false;
        const Launcher::Game game = [&](StartupOptions&, const vex::GameFolders&) {
            gameRan = true;
            return vex::kExitNormal;
        };
        EXPECT_EQ(Launcher::run(static_cast<int>(row.argv.size()), row.argv.data(), help, game), row.exitCode);
        EXPECT_NE(help.str().find(row.printed), std::string::npos) << help.str();
        EXPECT_FALSE(gameRan);
    }
}

TEST(LauncherTest, TheGameRunsWithTheOptionsReadAndEndsTheProcessWithItsCode) {
    vex::testing::ScopedWorkDir scratch;
    scratch.write("cfg/grumbit.cfg", "width=640\nheight=480\n");
    const std::vector<const char*> argv{"grumbit", "--width", "800", "--settings", "mine.xml"};
    std::ostringstream help;
    int runs = 0;
    const Launcher::Game game = [&](StartupOptions& options, const vex::GameFolders& folders) {
        ++runs;
        EXPECT_EQ(options.width, 800u) << "the command line wins";
        EXPECT_EQ(options.height, 480u);
        EXPECT_EQ(options.settingsFile, "mine.xml");
        EXPECT_FALSE(folders.installed()) << "the test program is not installed";
        return 7;
    };
    EXPECT_EQ(Launcher::run(static_cast<int>(argv.size()), argv.data(), help, game), 7);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(help.str().empty());
}

} // namespace
