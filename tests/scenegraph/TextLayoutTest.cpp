// Text placement without a window: cell sizes, coordinates, the message column and lifetimes.
#include "scenegraph/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using vex::scenegraph::TextLayout;

namespace {

constexpr float kEps = 1e-5f;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { layout.setScreenSize(800, 600); }
    void addMessage(const char* text, float lifetime) { layout.addMessage(text, lifetime, 1, 1, 1, 50); }

    TextLayout layout;
};

} // namespace

TEST(TextLayoutCellSize, LargestPowerOfTwoNotAboveATwelfthOfTheWidth) {
    struct Row {
        int width;
        int cell;
    } rows[] = {{800, 64}, {1920, 128}, {1280, 64}, {1536, 128}, {1535, 64}, {768, 64}, {767, 32}, {640, 32},
                {24, 2},   {12, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        EXPECT_EQ(TextLayout::cellSize(row.width), row.cell);
    }
}

TEST_F(TextLayoutTest, AddTextPlacesCellsFromTheTopLeftCorner) {
    struct Row {
        const char* name;
        float x, y, divisor;
        float centreX, centreY, halfWidth, halfHeight;
    } rows[] = {
        {"top-left corner", 0.0f, 0.0f, 50.0f, -0.98f, 1.0f - 0.0266667f, 0.02f, 0.0266667f},
        {"menu item", 0.9f, 0.45f, 12.0f, -0.1f + 1.0f / 12.0f, 0.55f - 0.1111111f, 1.0f / 12.0f, 0.1111111f},
        {"bottom right", 2.0f, 2.0f, 25.0f, 1.04f, -1.0f - 0.0533333f, 0.04f, 0.0533333f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        layout.addText("A", row.x, row.y, 1.0f, 0.1f, 0.2f, 0.3f, row.divisor);
        const auto& entry = layout.texts.back();
        EXPECT_NEAR(entry.x, row.centreX, kEps);
        EXPECT_NEAR(entry.y, row.centreY, kEps);
        EXPECT_NEAR(entry.charWidth, row.halfWidth, kEps);
        EXPECT_NEAR(entry.charHeight, row.halfHeight, kEps);
        EXPECT_FALSE(entry.autoLine);
        EXPECT_FLOAT_EQ(entry.lifetime, 1.0f);
        EXPECT_FLOAT_EQ(entry.r, 0.1f);
        EXPECT_FLOAT_EQ(entry.g, 0.2f);
        EXPECT_FLOAT_EQ(entry.b, 0.3f);
    }
    EXPECT_TRUE(std::none_of(layout.texts.begin(), layout.texts.end(), [](const auto& entry) { return entry.autoLine; }))
        << "placed texts are not in the column";
}

TEST_F(TextLayoutTest, TopLeftCellIsFlushWithTheWindowCorner) {
    layout.addText("A", 0, 0, 0, 1, 1, 1, 50);
    const auto& entry = layout.texts.back();
    EXPECT_NEAR(entry.x - entry.charWidth, -1.0f, kEps);
    EXPECT_NEAR(entry.y + entry.charHeight, 1.0f, kEps);
    // Square in pixels: half-width 0.02 of 400 px, half-height of 300 px.
    EXPECT_NEAR(entry.charWidth * 400.0f, entry.charHeight * 300.0f, 1e-3f);
}

TEST_F(TextLayoutTest, MessagesStackDownwardsFromTheFirstLine) {
    const float step = 2.2f * (800.0f / 600.0f) / 50.0f;
    addMessage("one", 2);
    addMessage("two", 2);
    addMessage("three", 2);
    ASSERT_EQ(layout.texts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(layout.texts[i].autoLine);
        EXPECT_NEAR(layout.texts[i].x, -0.98f, kEps);
        EXPECT_NEAR(layout.texts[i].y, 0.956f - i * step, kEps);
    }
}

TEST_F(TextLayoutTest, ExpiredMessagesCloseTheGap) {
    const float step = 2.2f * (800.0f / 600.0f) / 50.0f;
    addMessage("first", 1);
    addMessage("second", 2);
    addMessage("third", 2);

    layout.update(0.5f);
    ASSERT_EQ(layout.texts.size(), 3u);
    EXPECT_NEAR(layout.texts[2].y, 0.956f - 2 * step, kEps) << "nothing expired, nothing moves";

    layout.update(0.5f);
    ASSERT_EQ(layout.texts.size(), 2u);
    EXPECT_EQ(layout.texts[0].text, "second");
    EXPECT_NEAR(layout.texts[0].y, 0.956f, kEps);
    EXPECT_NEAR(layout.texts[1].y, 0.956f - step, kEps);
    EXPECT_NEAR(layout.texts[1].lifetime, 1.0f, kEps);
    addMessage("fourth", 2);
    EXPECT_NEAR(layout.texts[2].y, 0.956f - 2 * step, kEps) << "after an update, still one step below the last";

    layout.update(1.0f);
    ASSERT_EQ(layout.texts.size(), 1u);
    EXPECT_NEAR(layout.texts[0].y, 0.956f, kEps) << "the last one moves up to the top";
    layout.update(1.0f);
    EXPECT_TRUE(layout.texts.empty());
    addMessage("again", 2);
    EXPECT_NEAR(layout.texts[0].y, 0.956f, kEps);
}

// F1's seven lines, then messages of two sizes now and then for a while, the way the keys add them, at
// window shapes from tall to very wide: after every step the lines keep their order, no two cells
// overlap and every cell lies inside the window.
TEST(TextLayoutColumn, LinesNeverOverlapNorLeaveTheWindowAtAnySize) {
    struct Size {
        int width, height;
    } sizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 600}, {640, 1000}, {300, 100}, {2000, 150}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        TextLayout layout;
        layout.setScreenSize(size.width, size.height);
        auto check = [&](int frame) {
            SCOPED_TRACE(frame);
            float above = 1.0f;
            for (const auto& line : layout.texts) {
                if (!line.autoLine) continue;
                EXPECT_LE(line.y + line.charHeight, above + kEps) << line.text;
                EXPECT_GE(line.y - line.charHeight, -1.0f - kEps) << line.text;
                above = line.y - line.charHeight;
            }
        };
        for (int help = 0; help < 7; ++help) layout.addMessage("F" + std::to_string(help + 2), 5, 1, 1, 1, 50);
        check(0);
        for (int frame = 1; frame <= 300; ++frame) {
            layout.update(0.05f);
            if (frame % 3 == 0) layout.addMessage("M" + std::to_string(frame), 2, 0, 1, 0, frame % 9 ? 50 : 20);
            if (frame == 100) layout.addMessage("F2", 5, 1, 1, 1, 50);
            check(frame);
        }
    }
}

TEST_F(TextLayoutTest, OldestLinesLeaveWhenTheColumnReachesTheBottom) {
    const float step = 2.2f * (800.0f / 600.0f) / 50.0f;
    const int fitting = static_cast<int>((0.956f + 1.0f - step / 2.2f) / step) + 1;
    for (int i = 0; i < fitting + 5; ++i) addMessage(std::to_string(i).c_str(), 2);
    ASSERT_EQ(static_cast<int>(layout.texts.size()), fitting);
    EXPECT_EQ(layout.texts.front().text, "5");
    EXPECT_NEAR(layout.texts.front().y, 0.956f, kEps);
    EXPECT_GE(layout.texts.back().y - layout.texts.back().charHeight, -1.0f);
}

TEST(TextLayoutColumn, FirstLineOfAWideWindowStaysBelowTheTopEdge) {
    TextLayout layout;
    layout.setScreenSize(1920, 600);
    layout.addMessage("wide", 2, 1, 1, 1, 50);
    const auto& line = layout.texts.front();
    EXPECT_NEAR(line.charHeight, 3.2f / 50.0f, kEps);
    EXPECT_NEAR(line.y, 1.0f - 1.1f * line.charHeight, kEps) << "0.956 would put the cell's top above the window";
}

TEST_F(TextLayoutTest, ZeroLifetimeLastsOneFrame) {
    layout.addText("menu", 0.9f, 0.45f, 0, 1, 1, 1, 12);
    layout.update(0.0f);
    EXPECT_TRUE(layout.texts.empty());
}

TEST_F(TextLayoutTest, PermanentEntriesNeverExpire) {
    const float step = 2.2f * (800.0f / 600.0f) / 50.0f;
    addMessage("forever", -1);
    addMessage("short", 1);
    layout.addText("hud", 0.2f, 0.3f, -5, 1, 1, 1, 20);
    const float hudY = layout.texts[2].y;
    for (int frame = 0; frame < 100; ++frame) layout.update(0.25f);
    ASSERT_EQ(layout.texts.size(), 2u);
    EXPECT_EQ(layout.texts[0].text, "forever");
    EXPECT_NEAR(layout.texts[0].y, 0.956f, kEps);
    EXPECT_FLOAT_EQ(layout.texts[0].lifetime, -1.0f);
    EXPECT_FLOAT_EQ(layout.texts[1].y, hudY);
    addMessage("next", 2);
    EXPECT_NEAR(layout.texts.back().y, 0.956f - step, kEps) << "a permanent line keeps its place in the column";
}

// Play clears the texts; the lower start lasts only until the next frame's update, so the level's
// messages (F1's lines) start at the top again for the rest of the game.
TEST_F(TextLayoutTest, ClearRemovesAllAndRestartsOneCellBelowTheTopUntilTheNextUpdate) {
    const float step = 2.2f * (800.0f / 600.0f) / 50.0f;
    addMessage("a", -1);
    layout.addText("b", 0, 0, 3, 1, 1, 1, 12);
    layout.clear(64);
    EXPECT_TRUE(layout.texts.empty());
    const float lowered = 1.0f - 2.2f * 64.0f / 600.0f;
    EXPECT_NEAR(layout.columnTop, lowered, kEps);
    addMessage("c", 2);
    EXPECT_NEAR(layout.texts[0].y, lowered, kEps);

    layout.update(0.1f);
    EXPECT_NEAR(layout.columnTop, 0.956f, kEps);
    addMessage("d", 2);
    EXPECT_NEAR(layout.texts[0].y, 0.956f, kEps) << "the column starts at the top again";
    EXPECT_NEAR(layout.texts[1].y, 0.956f - step, kEps);
    layout.update(2.0f);
    ASSERT_TRUE(layout.texts.empty());
    for (int help = 0; help < 7; ++help) addMessage("help", 5);
    ASSERT_EQ(layout.texts.size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(layout.texts[i].y, 0.956f - i * step, kEps) << i;
}

// The column's permanent lines stay where they were added while lines above them expire; the lines
// after one close up below it, never onto it, and new ones go below the last.
TEST_F(TextLayoutTest, PermanentLineStaysWhenALineAboveItExpires) {
    const float step = 2.2f * (800.0f / 600.0f) / 50.0f;
    addMessage("first", 1);
    addMessage("second", 3);
    addMessage("forever", -1);
    addMessage("after", 2);
    addMessage("later", 4);
    ASSERT_EQ(layout.texts.size(), 5u);
    EXPECT_NEAR(layout.texts[2].y, 0.956f - 2 * step, kEps);

    layout.update(1.0f); // "first" expires
    ASSERT_EQ(layout.texts.size(), 4u);
    EXPECT_NEAR(layout.texts[0].y, 0.956f, kEps) << "second moves up";
    EXPECT_NEAR(layout.texts[1].y, 0.956f - 2 * step, kEps) << "the permanent line stays";
    EXPECT_NEAR(layout.texts[2].y, 0.956f - 3 * step, kEps) << "after stays below it";
    EXPECT_NEAR(layout.texts[3].y, 0.956f - 4 * step, kEps);

    layout.update(1.0f); // "after" expires: "later" closes up to just below the permanent line
    ASSERT_EQ(layout.texts.size(), 3u);
    EXPECT_EQ(layout.texts[2].text, "later");
    EXPECT_NEAR(layout.texts[1].y, 0.956f - 2 * step, kEps);
    EXPECT_NEAR(layout.texts[2].y, 0.956f - 3 * step, kEps);
    addMessage("new", 2);
    EXPECT_NEAR(layout.texts[3].y, 0.956f - 4 * step, kEps);

    layout.update(1.5f); // "second" expires, the line above the permanent one
    EXPECT_EQ(layout.texts[0].text, "forever");
    EXPECT_NEAR(layout.texts[0].y, 0.956f - 2 * step, kEps);
    EXPECT_NEAR(layout.texts[1].y, 0.956f - 3 * step, kEps);
}

// A full column below a permanent line gives up its oldest line under the permanent one: the lines above
// it leaving would free no room at the bottom.
TEST_F(TextLayoutTest, FullColumnDropsTheOldestLineBelowAPermanentOne) {
    addMessage("above", 100);
    addMessage("forever", -1);
    for (int i = 0; i < 60; ++i) addMessage(std::to_string(i).c_str(), 100);
    EXPECT_EQ(layout.texts[0].text, "above");
    EXPECT_EQ(layout.texts[1].text, "forever");
    EXPECT_EQ(layout.texts.back().text, "59");
    EXPECT_GE(layout.texts.back().y - layout.texts.back().charHeight, -1.0f - kEps);
}

TEST_F(TextLayoutTest, TextAddedAgainAtThePlaceItShowsIsShownOnce) {
    // A refusal added on every contact report while the creature keeps touching the meal.
    for (int contact = 0; contact < 100; ++contact)
        layout.addText("You can't eat that right now!", 0.1f, 0.05f, 1, 0, 0, 1, 40);
    layout.addText("You can't eat that right now!", 0.1f, 0.05f, 1, 1, 0, 0, 40); // another colour
    layout.addText("You can't eat that right now!", 0.1f, 0.05f, 1, 0, 0, 1, 20); // another size
    layout.addText("You can't eat that right now!", 0.2f, 0.05f, 1, 0, 0, 1, 40); // another place
    layout.addText("29", 0.1f, 0.05f, 0, 0, 0, 1, 40);                            // another text
    addMessage("Gone", 1);
    addMessage("Gone", 1); // a line of its own in the column

    const auto shown = layout.shownTexts();
    ASSERT_EQ(layout.texts.size(), 106u);
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[0], &layout.texts[0]);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], &layout.texts[99 + i]) << i;
}

TEST(TextLayoutGlyphs, EveryPrintableCharacterHasAGlyphAndLowerCaseFolds) {
    struct Row {
        char character;
        int index;
    } rows[] = {{'!', 0},  {'\'', 6}, {',', 11}, {'0', 15}, {':', 25}, {'A', 32}, {'Z', 57},
                {'a', 32}, {'z', 57}, {'`', 63}, {'{', 64}, {'~', 67}, {' ', -1}, {'\t', -1},
                {'\x7f', -1}, {'\xc3', -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(row.character)));
        EXPECT_EQ(TextLayout::glyphIndex(row.character), row.index);
    }
    EXPECT_EQ(TextLayout::kGlyphCount, 68);
    for (int index = 0; index < TextLayout::kGlyphCount; ++index) {
        SCOPED_TRACE(index);
        const int code = TextLayout::glyphCode(index);
        EXPECT_TRUE(code > ' ' && code <= '~' && !(code >= 'a' && code <= 'z')) << code;
        EXPECT_EQ(TextLayout::glyphIndex(static_cast<char>(code)), index);
    }
    for (const char* text : {"You can't eat that right now!", "MM: off T: linear", "F6: VBO vs Vertex Arrays"}) {
        SCOPED_TRACE(text);
        for (const char* c = text; *c; ++c) {
            if (*c == ' ') continue;
            EXPECT_GE(TextLayout::glyphIndex(*c), 0) << *c;
        }
    }
}

namespace {

// A text drawn for one frame and added again the next, as the refusal on every contact and the HUD's
// labels are, reuses the storage of the one that went: a frame of texts allocates nothing.
TEST_F(TextLayoutTest, ATextAddedAgainReusesTheStorageOfOneThatWent) {
    const std::string refusal = "You can't eat that right now!"; // too long to be kept inside the string
    layout.addText(refusal, 0.1f, 0.05f, 0, 0, 0, 1, 40);
    const char* storage = layout.texts[0].text.data();
    layout.update(0.016f); // a lifetime of 0: gone after one frame
    ASSERT_TRUE(layout.texts.empty());
    layout.addText(refusal, 0.1f, 0.05f, 0, 0, 0, 1, 40);
    ASSERT_EQ(layout.texts.size(), 1u);
    EXPECT_EQ(layout.texts[0].text, refusal);
    EXPECT_EQ(layout.texts[0].text.data(), storage);

    // The same after a clear, and a shorter text fits the storage of a longer one.
    layout.clear(16);
    layout.addText("Eaten!", 0.1f, 0.05f, 0, 0, 0, 1, 40);
    EXPECT_EQ(layout.texts[0].text, "Eaten!");
    EXPECT_EQ(layout.texts[0].text.data(), storage);
}

} // namespace
