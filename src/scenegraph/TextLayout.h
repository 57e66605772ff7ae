// Where the on-screen texts go: entries with lifetimes and the scrolling message column, in normalised
// device coordinates (the window spans -1..1). Pure arithmetic; the renderer draws the entries.
#pragma once

#include <string>
#include <vector>

namespace vex::scenegraph {

struct TextEntry {
    std::string text;
    float x = 0.0f;          // centre x of the first glyph
    float y = 0.0f;          // centre y of the glyphs
    float lifetime = 0.0f;   // seconds left; negative: permanent
    float charWidth = 0.0f;  // half-width of a glyph cell
    float charHeight = 0.0f; // half-height of a glyph cell
    bool autoLine = false;   // belongs to the scrolling message column
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

class TextLayout {
public:
    // Centre y of the first line of the message column.
    static constexpr float kFirstLineY = 0.956f;

    // The font has a glyph for every printable ASCII character but the lower-case letters, which draw
    // with the upper-case glyphs.
    static constexpr int kGlyphCount = ('~' - '!' + 1) - ('z' - 'a' + 1);

    // Glyph cell size in pixels for a window width: the largest power of two not above width / 12.
    static int cellSize(int width);
    // Index of the glyph a character draws with, 0..kGlyphCount-1; -1 for a character without one (space,
    // control and non-ASCII bytes), which leaves a gap.
    static int glyphIndex(char character);
    // The character code of the glyph at an index, the inverse of glyphIndex.
    static int glyphCode(int index);

    // Window size in pixels; glyph cells are made square in pixels from its aspect.
    void setScreenSize(int width, int height);

    // x counts from the left edge and y down from the top edge, both 0..2; y exactly -1 appends the
    // text to the message column. The cell is 2 / divisor wide. Lifetime in seconds, 0: this frame only.
    void addText(const std::string& text, float x, float y, float lifetime, float r, float g, float b,
                 float divisor);
    // addText at the left edge of the message column.
    void addMessage(const std::string& text, float lifetime, float r, float g, float b, float divisor);
    // Ages the entries by dt seconds, removes expired ones and closes the gaps they leave in the column.
    void update(float dt);
    // Removes every entry; the column restarts one cell of glyphHeight pixels below the top until the
    // next update.
    void clear(int glyphHeight);
    // The entries to draw, in their order, less those that repeat an earlier one's text, place, size and
    // colour: a message added again on every contact would otherwise be drawn a hundred times over at
    // one place, darker with each copy and a glyph draw per character each.
    // Held here until the next call: the texts are drawn every frame without allocating.
    const std::vector<const TextEntry*>& shownTexts() const;

    // Centre y of the column's first line; a line whose cell would reach the top edge sits lower.
    float columnTop = kFirstLineY;
    std::vector<TextEntry> texts;

private:
    mutable std::vector<const TextEntry*> shown;
    // The storage of texts that went, for the next ones: a text added again every frame allocates nothing.
    std::vector<std::string> spareTexts;

    // Removes entry, keeping its text's storage; the iterator after it.
    std::vector<TextEntry>::iterator retire(std::vector<TextEntry>::iterator entry);

    // Line pitch of the message column in multiples of a half cell: the cell and a gap of a tenth of it.
    static constexpr float kLinePitch = 2.2f;

    // Stacks the column's lines in their order from the top, each one pitch below the one above it, so
    // none overlaps another or leaves the window: when the last one would reach below the bottom edge,
    // the oldest lines leave the column. A permanent line stays where it was added; the lines after it
    // stack below it.
    void layOutColumn();
    // The column's last line, or null.
    const TextEntry* lastLine() const;
    // Centre y of a column line placed one pitch below the line above it (the first line: at the top).
    float lineBelow(const TextEntry* above, const TextEntry& line) const;

    int screenWidth = 1;
    int screenHeight = 1;
};

} // namespace vex::scenegraph
