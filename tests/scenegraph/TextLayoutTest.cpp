// Text placement without a window: cell sizes, coordinates, the message column and lifetimes.
#include "scenegraph/TextLayout.h"

#include <gtest/gtest.h>

using vex::scenegraph::TextLayout;

namespace {

constexpr float kEps = 1e-5f;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        layout.setScreenSize(800, 600);
        layout.nextLineY = TextLayout::kFirstLineY;
    }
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
    EXPECT_NEAR(layout.nextLineY, TextLayout::kFirstLineY, kEps) << "placed texts leave the column alone";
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
    EXPECT_NEAR(layout.nextLineY, 0.956f - 3 * step, kEps);
}

TEST_F(TextLayoutTest, ExpiredMessagesCloseTheGap) {
    const float step = 2.2f * (800.0f / 600.0f) / 50.0f;
    addMessage("first", 1);
    addMessage("second", 2);
    addMessage("third", 2);

    layout.update(0.5f);
    ASSERT_EQ(layout.texts.size(), 3u);
    EXPECT_NEAR(layout.texts[2].y, 0.956f - 2 * step, kEps) << "nothing expired, nothing moves";
    EXPECT_NEAR(layout.nextLineY, 0.956f - 2 * step - 0.044f, kEps);

    layout.update(0.5f);
    ASSERT_EQ(layout.texts.size(), 2u);
    EXPECT_EQ(layout.texts[0].text, "second");
    EXPECT_NEAR(layout.texts[0].y, 0.956f, kEps);
    EXPECT_NEAR(layout.texts[1].y, 0.956f - step, kEps);
    EXPECT_NEAR(layout.texts[1].lifetime, 1.0f, kEps);
    EXPECT_NEAR(layout.nextLineY, 0.956f - step - 0.044f, kEps);

    layout.update(1.0f);
    EXPECT_TRUE(layout.texts.empty());
    EXPECT_NEAR(layout.nextLineY, 0.956f, kEps);
    addMessage("again", 2);
    EXPECT_NEAR(layout.texts[0].y, 0.956f, kEps);
}

TEST_F(TextLayoutTest, ZeroLifetimeLastsOneFrame) {
    layout.addText("menu", 0.9f, 0.45f, 0, 1, 1, 1, 12);
    layout.update(0.0f);
    EXPECT_TRUE(layout.texts.empty());
}

TEST_F(TextLayoutTest, PermanentEntriesNeverExpireNorMove) {
    addMessage("forever", -1);
    addMessage("short", 1);
    layout.addText("hud", 0.2f, 0.3f, -5, 1, 1, 1, 20);
    const float foreverY = layout.texts[0].y;
    const float hudY = layout.texts[2].y;
    for (int frame = 0; frame < 100; ++frame) layout.update(0.25f);
    ASSERT_EQ(layout.texts.size(), 2u);
    EXPECT_EQ(layout.texts[0].text, "forever");
    EXPECT_FLOAT_EQ(layout.texts[0].y, foreverY);
    EXPECT_FLOAT_EQ(layout.texts[0].lifetime, -1.0f);
    EXPECT_FLOAT_EQ(layout.texts[1].y, hudY);
    // The permanent line is not part of the column's bookkeeping.
    EXPECT_NEAR(layout.nextLineY, 0.956f, kEps);
}

TEST_F(TextLayoutTest, ClearRemovesAllAndRestartsOneCellBelowTheTop) {
    addMessage("a", -1);
    layout.addText("b", 0, 0, 3, 1, 1, 1, 12);
    layout.clear(64);
    EXPECT_TRUE(layout.texts.empty());
    EXPECT_NEAR(layout.nextLineY, 1.0f - 2.2f * 64.0f / 600.0f, kEps);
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
