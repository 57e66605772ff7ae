#include "loader/SceneLexer.h"

#include "base/Log.h"
#include "loader/ScanRules.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace vex::loader {

namespace {

struct Keyword {
    std::string_view spelling;
    SceneToken token;
};

constexpr std::array kKeywords{
    Keyword{"actor", SceneToken::Actor},
    Keyword{"eatable", SceneToken::Eatable},
    Keyword{"skybox", SceneToken::Skybox},
    Keyword{"camera", SceneToken::Camera},
    Keyword{"cam", SceneToken::Camera},
    Keyword{"perspective", SceneToken::Perspective},
    Keyword{"group", SceneToken::Group},
    Keyword{"dlight", SceneToken::DLight},
    Keyword{"dirlight", SceneToken::DLight},
    Keyword{"directionallight", SceneToken::DLight},
    Keyword{"gcollision", SceneToken::GCollision},
    Keyword{"dcollision", SceneToken::DCollision},
    Keyword{"ecollision", SceneToken::ECollision},
    Keyword{"pcollision", SceneToken::PCollision},
    Keyword{"icollision", SceneToken::ICollision},
    Keyword{"acollision", SceneToken::ACollision},
    Keyword{"plight", SceneToken::PLight},
    Keyword{"pointlight", SceneToken::PLight},
    Keyword{"npc", SceneToken::Npc},
    Keyword{"to", SceneToken::To},
    Keyword{"t", SceneToken::To},
    Keyword{"tf", SceneToken::Tf},
    Keyword{"transform", SceneToken::Tf},
    Keyword{"mesh", SceneToken::Mesh},
    Keyword{"m", SceneToken::Mesh},
    Keyword{"front", SceneToken::Front},
};

constexpr auto kNameBytes = scan::nameTable("_-");

bool isDigit(char c) { return scan::isDigit(static_cast<unsigned char>(c)); }

SceneToken punctuation(char c) {
    switch (c) {
    case '.': return SceneToken::Dot;
    case ',':
    case ';':
    case ':': return SceneToken::Separator;
    case '(': return SceneToken::LParen;
    case ')': return SceneToken::RParen;
    case '{': return SceneToken::LBrace;
    case '}': return SceneToken::RBrace;
    case '[': return SceneToken::LBracket;
    case ']': return SceneToken::RBracket;
    default: return SceneToken::End;
    }
}

} // namespace

const char* describe(SceneToken token) {
    switch (token) {
    case SceneToken::End: return "end of file";
    case SceneToken::Dot: return "'.'";
    case SceneToken::Separator: return "separator";
    case SceneToken::LParen: return "'('";
    case SceneToken::RParen: return "')'";
    case SceneToken::LBrace: return "'{'";
    case SceneToken::RBrace: return "'}'";
    case SceneToken::LBracket: return "'['";
    case SceneToken::RBracket: return "']'";
    case SceneToken::Integer: return "integer";
    case SceneToken::Float: return "number";
    case SceneToken::Name: return "name";
    default: break;
    }
    for (const Keyword& keyword : kKeywords)
        if (keyword.token == token) return keyword.spelling.data();
    return "token";
}

SceneLexer::SceneLexer(std::string_view text, std::string sourceName)
    : text(scan::afterByteOrderMark(text)), sourceName(std::move(sourceName)) {}

void SceneLexer::skipBlanksAndComments() {
    while (pos < text.size()) {
        char c = text[pos];
        if (c == ' ' || c == '\t' || scan::isReturnBeforeLineFeed(text.data() + pos, text.data() + text.size())) {
            ++pos;
        } else if (c == '\n') {
            ++pos;
            ++currentLine;
        } else if (c == '#') {
            while (pos < text.size() && text[pos] != '\n') ++pos;
        } else {
            return;
        }
    }
}

size_t SceneLexer::nameRunLength() const {
    return pos < text.size() ? scan::runLength(text.data() + pos, text.data() + text.size(), kNameBytes) : 0;
}

// Length of the longest INTEGER or FLOAT at pos (0 if none); isFloat tells which.
size_t SceneLexer::numberLength(bool& isFloat) const {
    size_t end = pos;
    if (end < text.size() && text[end] == '-') ++end;
    size_t digitsStart = end;
    while (end < text.size() && isDigit(text[end])) ++end;
    isFloat = false;
    if (end == digitsStart) return 0;
    if (end < text.size() && text[end] == '.') {
        isFloat = true;
        ++end;
        while (end < text.size() && isDigit(text[end])) ++end;
    }
    return end - pos;
}

void SceneLexer::unmatched() const {
    char character[2] = {text[pos], '\0'};
    logError("%s:%d: unmatched character '%s'\n", sourceName.c_str(), currentLine,
             scan::describeByte(static_cast<unsigned char>(text[pos])).c_str());
    fatalUntagged(kExitScanner, "ERROR  unmatched '%s'.\n", character);
}

SceneToken SceneLexer::lex() {
    skipBlanksAndComments();
    tokenLine = currentLine;
    if (pos >= text.size()) return SceneToken::End;

    SceneToken single = punctuation(text[pos]);
    if (single != SceneToken::End) {
        ++pos;
        return single;
    }

    bool isFloat = false;
    size_t numberLen = numberLength(isFloat);
    size_t nameLen = nameRunLength();
    if (numberLen == 0 && nameLen == 0) unmatched();

    // Longest match; at equal length a number beats a name (a float is never as short as its name run).
    if (numberLen >= nameLen) {
        const std::string lexeme(text.substr(pos, numberLen));
        pos += numberLen;
        if (isFloat) {
            realValue = std::strtod(lexeme.c_str(), nullptr);
            return SceneToken::Float;
        }
        integerValue = std::strtol(lexeme.c_str(), nullptr, 10);
        return SceneToken::Integer;
    }

    std::string_view run(text.data() + pos, nameLen);
    pos += nameLen;
    for (const Keyword& keyword : kKeywords)
        if (keyword.spelling == run) return keyword.token;
    nameValue.assign(run);
    return SceneToken::Name;
}

} // namespace vex::loader
