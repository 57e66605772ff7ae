#include "loader/ObjLexer.h"

#include "base/Log.h"

#include <cstring>

namespace vex::loader {
namespace {

// Every keyword is made of name bytes, so it is a keyword exactly when the whole name run spells it.
ObjToken keywordOrString(std::string_view name) {
    switch (name.size()) {
    case 1:
        switch (name[0]) {
        case 'f': return ObjToken::F;
        case 'v': return ObjToken::V;
        case 'g': return ObjToken::G;
        case 's': return ObjToken::S;
        case 'o': return ObjToken::O;
        default: return ObjToken::String;
        }
    case 2:
        if (name == "vt") return ObjToken::Vt;
        if (name == "vn") return ObjToken::Vn;
        if (name == "vp") return ObjToken::Vp;
        if (name == "on") return ObjToken::On;
        return ObjToken::String;
    case 3: return name == "off" ? ObjToken::Off : ObjToken::String;
    case 6:
        if (name == "usemtl") return ObjToken::Usemtl;
        if (name == "mtllib") return ObjToken::Mtllib;
        return ObjToken::String;
    default: return ObjToken::String;
    }
}

} // namespace

void ObjLexer::exitOnUnmatchedByte(unsigned char byte, int /*line*/) {
    char text[2] = {static_cast<char>(byte), '\0'};
    fatalUntagged(kExitScanner, "ERROR  unmatched '%s'.\n", text);
}

ObjLexer::ObjLexer(std::string_view text, UnmatchedByteHandler handler)
    : position(scan::afterByteOrderMark(text).data()), end(text.data() + text.size()), lines(text), onUnmatched(std::move(handler)) {}

ObjToken ObjLexer::stop() {
    position = end;
    tokenText = std::string_view(end, 0);
    return ObjToken::End;
}

// A comment runs through its line feed. Without one it only ends at a "<<eof>" marker (the last one on
// the line: the match is the longest); otherwise its '#' is unmatched.
bool ObjLexer::skipComment() {
    const char* start = position;
    const char* lineEnd = static_cast<const char*>(std::memchr(start, '\n', static_cast<size_t>(end - start)));
    if (lineEnd) {
        position = lineEnd + 1;
        return true;
    }
    std::string_view rest(start + 1, static_cast<size_t>(end - start - 1));
    size_t marker = rest.rfind("<<eof>");
    if (marker == std::string_view::npos) return false;
    position = start + 1 + marker + 6;
    return true;
}

ObjToken ObjLexer::scanWord() {
    const char* start = position;
    const unsigned char c = static_cast<unsigned char>(*start);
    if (kNameBytes[c]) {
        const size_t length = scan::runLength(start, end, kNameBytes);
        position = start + length;
        tokenText = std::string_view(start, length);
        // Names that start like a number ("1e5", "-x", "--5") are never keywords.
        return scan::isDigit(c) || c == '-' ? ObjToken::String : keywordOrString(tokenText);
    }
    if (c == '.' && end - start >= 4 && std::memcmp(start, ".mtl", 4) == 0) {
        position = start + 4;
        tokenText = std::string_view(start, 4);
        return ObjToken::MtlExt;
    }
    onUnmatched(c, lines.lineOf(start));
    return stop();
}

} // namespace vex::loader
