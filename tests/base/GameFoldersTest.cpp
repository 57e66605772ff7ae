// Where the staged and the installed game find their data and keep the player's files.
#include "base/GameFolders.h"

#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using vex::GameFolders;
namespace fs = std::filesystem;

namespace {

GameFolders::Environment environment(const std::map<std::string, std::string>& variables) {
    return [variables](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(GameFoldersTest, TheStagedGameUsesItsWorkingDirectory) {
    vex::testing::ScopedWorkDir work;
    work.write("game/scenes/level1.scene", "");
    const GameFolders folders = GameFolders::find(work.path() / "game" / "grumbit", environment({{"HOME", "/home/p"}}));
    EXPECT_FALSE(folders.installed());
    EXPECT_EQ(folders.defaultConfigFile, fs::path("cfg/grumbit.cfg"));
    EXPECT_EQ(folders.screenshotDir, fs::path("screenshots"));
    EXPECT_EQ(folders.iconDir, fs::path("icons/hicolor"));
    EXPECT_TRUE(folders.configDir.empty());
}

TEST(GameFoldersTest, TheInstalledGameFindsItsDataFromItsOwnLocationAndUsesTheXdgFolders) {
    vex::testing::ScopedWorkDir work;
    work.write("prefix/share/games/grumbit/scenes/level1.scene", "");
    const fs::path data = work.path() / "prefix" / "share" / "games" / "grumbit";
    struct Case {
        const char* name;
        const char* program;
        std::map<std::string, std::string> variables;
        fs::path configDir, screenshotDir;
    };
    const Case cases[] = {
        {"XDG folders unset: under HOME", "games/grumbit", {{"HOME", "/home/p"}},
         "/home/p/.config/grumbit", "/home/p/.local/share/grumbit/screenshots"},
        {"XDG folders set", "games/grumbit",
         {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data"}},
         "/cfg/grumbit", "/data/grumbit/screenshots"},
        {"empty or relative XDG folders are ignored", "bin/grumbit",
         {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", "rel/data"}},
         "/home/p/.config/grumbit", "/home/p/.local/share/grumbit/screenshots"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GameFolders folders = GameFolders::find(work.path() / "prefix" / row.program, environment(row.variables));
        ASSERT_TRUE(folders.installed());
        EXPECT_EQ(folders.dataDir, data);
        EXPECT_EQ(folders.defaultConfigFile, data / "cfg" / "grumbit.cfg");
        EXPECT_EQ(folders.configDir, row.configDir);
        EXPECT_EQ(folders.screenshotDir, row.screenshotDir);
        EXPECT_EQ(folders.iconDir, work.path() / "prefix" / "share" / "icons" / "hicolor");
    }
}

TEST(GameFoldersTest, WithoutHomeThePasswordDatabaseNamesTheHomeFolder) {
    vex::testing::ScopedWorkDir work;
    work.write("prefix/share/games/grumbit/scenes/level1.scene", "");
    const GameFolders folders = GameFolders::find(work.path() / "prefix" / "games" / "grumbit", environment({}));
    ASSERT_TRUE(folders.installed());
    EXPECT_TRUE(folders.configDir.is_absolute());
    EXPECT_EQ(folders.configDir.filename(), "grumbit");
    EXPECT_EQ(folders.configDir.parent_path().filename(), ".config");
}

} // namespace
