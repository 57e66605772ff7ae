// The glyph cells FreeType rasterises from the game's font, without a window: size, where the ink lies,
// one baseline for capitals and punctuation, the softened edges, and the fonts that end the game.
#include "scenegraph/GlyphRasteriser.h"
#include "scenegraph/TextLayout.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

using vex::scenegraph::GlyphAtlas;
using vex::scenegraph::GlyphRasteriser;
using vex::scenegraph::TextLayout;

namespace {

const std::string kFont = std::string(GRUMBIT_GAME_DIR) + "/fonts/FreeUniversal-Bold.ttf";
constexpr int kCell = 64; // the cell of an 800-pixel window

// Rows and columns of a cell that hold ink (alpha of 128 or more); row 0 is the bottom.
struct InkBox {
    int left, right, bottom, top;
};

InkBox inkOf(const std::vector<unsigned char>& alpha, int cell) {
    InkBox box{cell, -1, cell, -1};
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            if (alpha[y * cell + x] < 128) continue;
            box = {std::min(box.left, x), std::max(box.right, x), std::min(box.bottom, y), std::max(box.top, y)};
        }
    }
    return box;
}

class GlyphRasteriserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { atlas = new GlyphAtlas(GlyphRasteriser(kFont, kCell).atlas()); }
    static void TearDownTestSuite() {
        delete atlas;
        atlas = nullptr;
    }
    static const std::vector<unsigned char>& cellOf(char character) {
        return atlas->glyphs[TextLayout::glyphIndex(character)];
    }
    static GlyphAtlas* atlas;
};

GlyphAtlas* GlyphRasteriserTest::atlas = nullptr;

} // namespace

TEST_F(GlyphRasteriserTest, EveryGlyphHasACellOfInkWithClearCorners) {
    EXPECT_EQ(atlas->cell, kCell);
    ASSERT_EQ(atlas->glyphs.size(), static_cast<std::size_t>(TextLayout::kGlyphCount));
    for (int index = 0; index < TextLayout::kGlyphCount; ++index) {
        SCOPED_TRACE(static_cast<char>(TextLayout::glyphCode(index)));
        const std::vector<unsigned char>& alpha = atlas->glyphs[index];
        ASSERT_EQ(alpha.size(), static_cast<std::size_t>(kCell * kCell));
        EXPECT_GT(*std::max_element(alpha.begin(), alpha.end()), 128) << "the glyph has ink";
        for (int corner : {0, kCell - 1, kCell * (kCell - 1), kCell * kCell - 1}) EXPECT_EQ(alpha[corner], 0);
    }
}

// Row 0 is the bottom of the picture: the widest row of ink says where each glyph's bar is.
TEST_F(GlyphRasteriserTest, GlyphsStandUprightAndCentred) {
    struct Row {
        char glyph;
        bool barAtBottom;
    } rows[] = {{'L', true}, {'7', false}, {'T', false}, {'Z', true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.glyph);
        const std::vector<unsigned char>& alpha = cellOf(row.glyph);
        int widestRow = -1, widest = 0;
        for (int y = 0; y < kCell; ++y) {
            const int inked = static_cast<int>(std::count_if(alpha.begin() + y * kCell, alpha.begin() + (y + 1) * kCell,
                                                             [](unsigned char a) { return a >= 128; }));
            if (inked > widest) {
                widest = inked;
                widestRow = y;
            }
        }
        const InkBox ink = inkOf(alpha, kCell);
        ASSERT_GT(widest, kCell / 4) << "the glyph has ink";
        EXPECT_EQ(widestRow < kCell / 2, row.barAtBottom) << "widest row " << widestRow;
        EXPECT_NEAR((ink.left + ink.right) / 2.0, kCell / 2.0, 3.0) << "centred across";
        EXPECT_NEAR((ink.bottom + ink.top) / 2.0, kCell / 2.0, 4.0) << "centred up and down";
    }
}

// Punctuation shares the capitals' baseline, so an apostrophe and a comma differ by their height.
TEST_F(GlyphRasteriserTest, PunctuationSitsOnTheBaselineOfTheCapitals) {
    const InkBox capital = inkOf(cellOf('H'), kCell);
    struct Row {
        char glyph;
        bool aboveMiddle, belowMiddle; // all of its ink
        bool onBaseline;               // its ink ends where the capital's does
    } rows[] = {{'\'', true, false, false}, {'"', true, false, false}, {'.', false, true, true},
                {',', false, true, false},  {'!', false, false, true}, {'?', false, false, true},
                {':', false, false, true},  {'-', false, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.glyph);
        const InkBox ink = inkOf(cellOf(row.glyph), kCell);
        ASSERT_GE(ink.top, ink.bottom) << "the glyph has ink";
        EXPECT_EQ(ink.bottom > kCell / 2, row.aboveMiddle) << "bottom " << ink.bottom;
        EXPECT_EQ(ink.top < kCell / 2, row.belowMiddle) << "top " << ink.top;
        if (row.onBaseline) {
            EXPECT_NEAR(ink.bottom, capital.bottom, 1);
        }
        EXPECT_LE(ink.top, capital.top + 1) << "no higher than a capital";
        EXPECT_NEAR((ink.left + ink.right) / 2.0, kCell / 2.0, 3.0) << "centred across";
    }
    EXPECT_LT(inkOf(cellOf(','), kCell).bottom, capital.bottom) << "the comma's tail goes below the baseline";
}

// Each pixel is the mean of its 3 x 3 neighbourhood: the edge of a stroke fades over a pixel or two, and
// no pixel is darker or lighter than the darkest and lightest of its neighbours.
TEST_F(GlyphRasteriserTest, EdgesAreSoftened) {
    const std::vector<unsigned char>& alpha = cellOf('I');
    const InkBox ink = inkOf(alpha, kCell);
    const int middle = (ink.bottom + ink.top) / 2;
    const unsigned char* row = &alpha[middle * kCell];
    EXPECT_GT(row[ink.left - 1], 0) << "the ink fades out left of the stroke";
    EXPECT_LT(row[ink.left - 1], 255);
    EXPECT_EQ(row[(ink.left + ink.right) / 2], 255) << "the middle of a wide stroke stays solid";
    EXPECT_EQ(row[std::max(ink.left - 3, 0)], 0) << "and two pixels out it is clear";
}

TEST_F(GlyphRasteriserTest, CellsFollowTheCellSize) {
    for (int cell : {16, 128}) {
        SCOPED_TRACE(cell);
        const std::vector<unsigned char> glyph = GlyphRasteriser(kFont, cell).glyph('H');
        ASSERT_EQ(glyph.size(), static_cast<std::size_t>(cell * cell));
        const InkBox ink = inkOf(glyph, cell);
        EXPECT_GT(ink.top - ink.bottom, cell / 3) << "the capital fills a good part of the cell";
        EXPECT_NEAR((ink.bottom + ink.top) / 2.0, cell / 2.0, cell / 16.0 + 1) << "centred up and down";
    }
}

// A font that cannot be read, or that is cut short, ends the game with a line naming it, then its
// message and code 14.
TEST(GlyphRasteriserFontTest, UnreadableOrDamagedFontEndsTheGameNamingIt) {
    std::string whole;
    {
        std::ifstream font(kFont, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(font), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(whole.size(), 1000u);
    struct Row {
        const char* name;
        std::optional<std::string> fontBytes; // nullopt: no font file
        const char* why;
    } rows[] = {
        {"missing", std::nullopt, "\\[ERROR\\]     Font font.ttf cannot be opened: there is no such file\n"},
        {"not a font", "this is not a TrueType font",
         "\\[ERROR\\]     Font font.ttf cannot be opened by FreeType: the file is damaged or no font\n"},
        {"empty", "", "\\[ERROR\\]     Font font.ttf cannot be opened by FreeType: the file is damaged or no font\n"},
        {"cut to half", whole.substr(0, whole.size() / 2), "\\[ERROR\\]     Font font.ttf .*damaged.*\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vex::testing::ScopedWorkDir work;
        if (row.fontBytes) work.write("font.ttf", *row.fontBytes);
        EXPECT_EXIT(GlyphRasteriser("font.ttf", kCell).atlas(), testing::ExitedWithCode(14),
                    std::string(row.why) + "\\[EMERGENCY\\] FreeType .* problem!\n$");
    }
}

TEST(GlyphRasteriserFontTest, FontThatIsNoRegularFileIsNeverOpened) {
    GTEST_FLAG_SET(death_test_style, "fast"); // a child that ran the test again would find the pipe made
    vex::testing::ScopedWorkDir work;
    ASSERT_EQ(::mkfifo("pipe.ttf", 0600), 0);
    std::filesystem::create_symlink("/dev/zero", "zero.ttf");
    for (const char* file : {"pipe.ttf", "zero.ttf"}) {
        SCOPED_TRACE(file);
        EXPECT_EXIT(GlyphRasteriser(file, kCell), testing::ExitedWithCode(14),
                    std::string("^\\[ERROR\\]     ") + file + " is a .*, not a regular file: not read\n"
                    "\\[EMERGENCY\\] FreeType face problem!\n$");
    }
}
