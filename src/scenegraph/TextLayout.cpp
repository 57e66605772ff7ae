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
    entry.text = text;
    entry.charWidth = 1.0f / divisor;
    entry.charHeight = (static_cast<float>(screenWidth) / static_cast<float>(screenHeight)) / divisor;
    entry.x = x - 1.0f + entry.charWidth;
    if (y == -1.0f) {
        entry.autoLine = true;
        entry.y = nextLineY;
        nextLineY -= kLinePitch * entry.charHeight;
    } else {
        entry.y = 1.0f - y - entry.charHeight;
    }
    entry.lifetime = lifetime;
    entry.r = r;
    entry.g = g;
    entry.b = b;
    texts.push_back(std::move(entry));
}

void TextLayout::addMessage(const std::string& text, float lifetime, float r, float g, float b, float divisor) {
    addText(text, 0.0f, -1.0f, lifetime, r, g, b, divisor);
}

void TextLayout::update(float dt) {
    float scroll = 0.0f;
    float lowestLine = 1.0f;
    for (auto it = texts.begin(); it != texts.end();) {
        if (it->lifetime < 0.0f) {
            ++it;
            continue;
        }
        it->lifetime -= dt;
        if (it->lifetime <= 0.0f) {
            if (it->autoLine) scroll += kLinePitch * it->charHeight;
            it = texts.erase(it);
            continue;
        }
        if (it->autoLine) {
            it->y += scroll;
            lowestLine = std::min(lowestLine, it->y);
        }
        ++it;
    }
    nextLineY = lowestLine - kLineGap;
}

void TextLayout::clear(int glyphHeight) {
    texts.clear();
    nextLineY = 1.0f - kLinePitch * static_cast<float>(glyphHeight) / static_cast<float>(screenHeight);
}

} // namespace vex::scenegraph
