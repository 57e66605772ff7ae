#include "scenegraph/TextLayout.h"

#include <algorithm>

namespace vex::scenegraph {

namespace {
// The lower-case letters have no glyphs of their own, so the codes after them shift down by this much.
constexpr int kLowerCaseCount = 'z' - 'a' + 1;
} // namespace

int TextLayout::cellSize(int width) {
    const int limit = width / 12;
    int cell = 1;
    while (cell * 2 <= limit) cell *= 2;
    return cell;
}

int TextLayout::glyphIndex(char character) {
    int code = static_cast<unsigned char>(character);
    if (code >= 'a' && code <= 'z') code += 'A' - 'a';
    if (code < '!' || code > '~') return -1;
    return code > 'z' ? code - '!' - kLowerCaseCount : code - '!';
}

int TextLayout::glyphCode(int index) {
    const int code = '!' + index;
    return code >= 'a' ? code + kLowerCaseCount : code;
}

void TextLayout::setScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

void TextLayout::addText(const std::string& text, float x, float y, float lifetime, float r, float g,
                         float b, float divisor) {
    TextEntry entry;
    if (!spareTexts.empty()) {
        entry.text = std::move(spareTexts.back());
        spareTexts.pop_back();
    }
    entry.text.assign(text);
    entry.charWidth = 1.0f / divisor;
    entry.charHeight = (static_cast<float>(screenWidth) / static_cast<float>(screenHeight)) / divisor;
    entry.x = x - 1.0f + entry.charWidth;
    entry.autoLine = y == -1.0f;
    if (!entry.autoLine) entry.y = 1.0f - y - entry.charHeight;
    entry.lifetime = lifetime;
    entry.r = r;
    entry.g = g;
    entry.b = b;
    if (entry.autoLine) entry.y = lineBelow(lastLine(), entry);
    texts.push_back(std::move(entry));
    if (texts.back().autoLine) layOutColumn();
}

void TextLayout::addMessage(const std::string& text, float lifetime, float r, float g, float b, float divisor) {
    addText(text, 0.0f, -1.0f, lifetime, r, g, b, divisor);
}

void TextLayout::update(float dt) {
    // A restart lower down after clear lasts until the next frame, as the column's lines then move up
    // into the window's top line.
    columnTop = kFirstLineY;
    bool columnChanged = false;
    for (auto it = texts.begin(); it != texts.end();) {
        if (it->lifetime >= 0.0f && (it->lifetime -= dt) <= 0.0f) {
            columnChanged = columnChanged || it->autoLine;
            it = retire(it);
        } else {
            ++it;
        }
    }
    if (columnChanged) layOutColumn();
}

std::vector<TextEntry>::iterator TextLayout::retire(std::vector<TextEntry>::iterator entry) {
    spareTexts.push_back(std::move(entry->text));
    return texts.erase(entry);
}

void TextLayout::clear(int glyphHeight) {
    for (TextEntry& entry : texts) spareTexts.push_back(std::move(entry.text));
    texts.clear();
    columnTop = 1.0f - kLinePitch * static_cast<float>(glyphHeight) / static_cast<float>(screenHeight);
}

const TextEntry* TextLayout::lastLine() const {
    for (auto it = texts.rbegin(); it != texts.rend(); ++it)
        if (it->autoLine) return &*it;
    return nullptr;
}

float TextLayout::lineBelow(const TextEntry* above, const TextEntry& line) const {
    const float half = 0.5f * kLinePitch * line.charHeight;
    if (!above) return std::min(columnTop, 1.0f - half);
    return above->y - 0.5f * kLinePitch * above->charHeight - half;
}

void TextLayout::layOutColumn() {
    for (;;) {
        const TextEntry* last = nullptr;
        // The oldest line that may leave: one below every permanent line, since leaving above one frees
        // no room beneath it.
        auto oldest = texts.end();
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            if (!it->autoLine) continue;
            if (it->lifetime < 0.0f) {
                oldest = texts.end(); // a permanent line keeps the place it was given
            } else {
                it->y = lineBelow(last, *it);
                if (oldest == texts.end()) oldest = it;
            }
            last = &*it;
        }
        if (!last || last->y - last->charHeight >= -1.0f || oldest == texts.end()) return;
        retire(oldest);
    }
}

const std::vector<const TextEntry*>& TextLayout::shownTexts() const {
    shown.clear();
    for (const TextEntry& entry : texts) {
        const bool repeats = std::any_of(shown.begin(), shown.end(), [&entry](const TextEntry* earlier) {
            return earlier->text == entry.text && earlier->x == entry.x && earlier->y == entry.y &&
                   earlier->charWidth == entry.charWidth && earlier->charHeight == entry.charHeight &&
                   earlier->r == entry.r && earlier->g == entry.g && earlier->b == entry.b;
        });
        if (!repeats) shown.push_back(&entry);
    }
    return shown;
}

} // namespace vex::scenegraph
