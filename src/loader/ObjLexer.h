// Scanner of OBJ model files: longest match, on equal length the earlier rule (keywords before names,
// integers before names). Reads from memory. A byte that starts no token goes to the unmatched-byte
// handler; the game's handler reports it and ends the process with the scanner exit code.
#pragma once

#include "loader/ScanRules.h"

#include <functional>
#include <string_view>

namespace vex::loader {

enum class ObjToken {
    End,
    Usemtl,
    Mtllib,
    MtlExt, // ".mtl"
    Vt,
    Vn,
    Vp,
    On,
    Off,
    F,
    V,
    G,
    S,
    O,
    Slash,
    Integer,
    Float,
    String,
};

class ObjLexer {
public:
    static constexpr auto kNameBytes = scan::nameTable("-_()~");

    // Called with a byte no rule accepts and its line (from 1). If it returns, the scan ends there as if
    // the input ended.
    using UnmatchedByteHandler = std::function<void(unsigned char byte, int line)>;

    // Writes "ERROR  unmatched '%s'.\n" and exits with code 1.
    static void exitOnUnmatchedByte(unsigned char byte, int line = 0);

    explicit ObjLexer(std::string_view text, UnmatchedByteHandler onUnmatched = exitOnUnmatchedByte);

    // Inline for the hot path (white space, numbers, slashes), which most of an OBJ file is.
    ObjToken next();
    // The bytes of the token last returned (empty, at the end of the text, for End).
    std::string_view text() const { return tokenText; }
    // The value of the Integer (as atol) or Float / Integer (as atof) token last returned.
    long integer() const { return scan::integerValue(number, tokenText); }
    double real() const { return scan::realValue(number, tokenText); }
    // Line (from 1) where a token this lexer returned starts; counted on demand, so the scan itself
    // pays nothing for it.
    int lineOf(std::string_view token) { return lines.lineOf(token.data()); }

private:
    ObjToken scanWord(); // names, keywords, the library extension, unmatched bytes
    bool skipComment();  // false when the '#' starts no comment
    ObjToken stop();

    const char* position;
    const char* end;
    scan::LineCounter lines;
    std::string_view tokenText;
    scan::NumberShape number;
    UnmatchedByteHandler onUnmatched;
};

inline ObjToken ObjLexer::next() {
    while (position < end) {
        const unsigned char c = static_cast<unsigned char>(*position);
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            ++position;
            continue;
        }
        if (c == '/') {
            tokenText = std::string_view(position++, 1);
            return ObjToken::Slash;
        }
        if (c == '#' && skipComment()) continue;
        if (scan::isDigit(c) || c == '-') {
            const char* start = position;
            number = scan::numberShape(start, end);
            // A float always outruns the name run (the dot is no name byte); an integer only wins when
            // no name byte follows it.
            if (number.floatLength > 0) {
                position = start + number.floatLength;
                tokenText = std::string_view(start, number.floatLength);
                return ObjToken::Float;
            }
            const char* after = start + number.integerLength;
            if (number.integerLength > 0 && (after == end || !kNameBytes[static_cast<unsigned char>(*after)])) {
                position = after;
                tokenText = std::string_view(start, number.integerLength);
                return ObjToken::Integer;
            }
        }
        return scanWord();
    }
    return stop();
}

} // namespace vex::loader
