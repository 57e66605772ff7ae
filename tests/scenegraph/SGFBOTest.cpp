// Renderer paths that end the game before any GL call.
#include "scenegraph/SGFBO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using vex::scenegraph::SGFBO;
namespace fs = std::filesystem;

TEST(SGFBOTest, UnreadableFontEndsTheGame) {
    struct Row {
        const char* name;
        const char* fontBytes; // nullptr: no font file
    } rows[] = {{"missing", nullptr}, {"not a font", "this is not a TrueType font"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path dir = fs::temp_directory_path() / ("sgfbo-font-" + std::to_string(getpid()));
        fs::create_directories(dir / "fonts");
        if (row.fontBytes) std::ofstream(dir / "fonts" / "FreeUniversal-Bold.ttf") << row.fontBytes;
        const fs::path previous = fs::current_path();
        fs::current_path(dir);
        EXPECT_EXIT(SGFBO::instance().initText(), testing::ExitedWithCode(14),
                    "\\[EMERGENCY\\] FreeType face problem!\n");
        fs::current_path(previous);
        fs::remove_all(dir);
    }
}
