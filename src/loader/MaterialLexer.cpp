#include "loader/MaterialLexer.h"

#include "base/Log.h"

#include <cstdio>
#include <cstring>

namespace vex::loader {
namespace {

constexpr auto kNameBytes = scan::nameTable("-_");

struct Keyword {
    std::string_view text;
    MaterialToken token;
};

// Every keyword is made of name bytes, so it is a keyword exactly when the whole name run spells it.
constexpr Keyword kKeywords[] = {
    {"newmtl", MaterialToken::Newmtl}, {"map_Ka", MaterialToken::MapKa},       {"map_Kd", MaterialToken::MapKd},
    {"map_Ks", MaterialToken::MapKs},  {"map_d", MaterialToken::MapD},         {"map_bump", MaterialToken::MapBump},
    {"bump", MaterialToken::MapBump},  {"shader", MaterialToken::Shader},      {"Ka", MaterialToken::Ka},
    {"Kd", MaterialToken::Kd},         {"Ks", MaterialToken::Ks},              {"Ns", MaterialToken::Ns},
    {"Ni", MaterialToken::Ni},         {"Tf", MaterialToken::Tf},              {"-halo", MaterialToken::Halo},
    {"sharpness", MaterialToken::Sharpness}, {"illum", MaterialToken::Illum}, {"alpha", MaterialToken::Alpha},
    {"d", MaterialToken::D},
};

MaterialToken keywordOrString(std::string_view name) {
    for (const Keyword& keyword : kKeywords)
        if (keyword.text == name) return keyword.token;
    return MaterialToken::String;
}

} // namespace

MaterialLexer::MaterialLexer(std::string_view text, std::string sourceName)
    : position(scan::afterByteOrderMark(text).data()), end(text.data() + text.size()), lines(text),
      sourceName(std::move(sourceName)) {}

MaterialToken MaterialLexer::next() {
    while (position < end) {
        const char* start = position;
        unsigned char c = static_cast<unsigned char>(*start);
        if (c == ' ' || c == '\t' || c == '\n' || scan::isReturnBeforeLineFeed(start, end)) {
            ++position;
            continue;
        }
        if (c == '#') {
            const char* lineEnd = static_cast<const char*>(std::memchr(start, '\n', static_cast<size_t>(end - start)));
            position = lineEnd ? lineEnd : end;
            continue;
        }
        MaterialToken token = MaterialToken::String;
        size_t length = 1;
        switch (c) {
        case '.': token = MaterialToken::Dot; break;
        case ',': token = MaterialToken::Comma; break;
        case '(': token = MaterialToken::LParen; break;
        case ')': token = MaterialToken::RParen; break;
        default:
            if (!kNameBytes[c]) {
                char byte[2] = {static_cast<char>(c), '\0'};
                logError("%s:%d: unmatched character '%s'\n", sourceName.c_str(), lines.lineOf(start),
                         scan::describeByte(c).c_str());
                std::fprintf(stderr, "ERROR  unmatched '%s'. Continuing...\n", byte);
                ++position;
                continue;
            }
            length = scan::runLength(start, end, kNameBytes);
            number = scan::numberShape(start, end);
            if (number.floatLength > 0) {
                // The dot is no name byte, so a float is always longer than the name run.
                token = MaterialToken::Float;
                length = number.floatLength;
            } else if (number.integerLength == length) {
                token = MaterialToken::Integer;
            } else {
                token = keywordOrString(std::string_view(start, length));
            }
        }
        position = start + length;
        tokenText = std::string_view(start, length);
        return token;
    }
    tokenText = std::string_view(end, 0);
    return MaterialToken::End;
}

} // namespace vex::loader
