// The start of the game up to its window: --help prints the options with the default configuration
// file of this process and ends with code 1, before any file is read.
#include "base/Log.h"
#include "core/Launcher.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(LauncherTest, HelpEndsTheStartWithCode1) {
    // No cfg/grumbit.cfg here: reading it would stop the process with code 14.
    vex::testing::ScopedWorkDir scratch;
    const std::vector<std::vector<const char*>> commandLines{{"grumbit", "--help"}, {"grumbit", "--width", "800", "--help"}};
    for (const auto& argv : commandLines) {
        SCOPED_TRACE(argv.size());
        std::ostringstream help;
        EXPECT_EQ(vex::game::Launcher::run(static_cast<int>(argv.size()), argv.data(), help), vex::kExitHelp);
        EXPECT_NE(help.str().find("--configfile arg (=cfg/grumbit.cfg) Config file."), std::string::npos) << help.str();
    }
}

} // namespace
