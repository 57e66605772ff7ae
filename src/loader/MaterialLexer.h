// Scanner of MTL material libraries: longest match, on equal length the earlier rule (keywords before
// names, integers before names). Reads from memory. A byte that starts no token is reported
// ("ERROR  unmatched '%s'. Continuing...") and skipped.
#pragma once

#include "loader/ScanRules.h"

#include <string>
#include <string_view>

namespace vex::loader {

enum class MaterialToken {
    End,
    Dot,
    Comma,
    LParen,
    RParen,
    Newmtl,
    MapKa,
    MapKd,
    MapKs,
    MapD,
    MapBump, // "map_bump" and "bump"
    Shader,
    Ka,
    Kd,
    Ks,
    Ns,
    Ni,
    Tf,
    Halo,
    Sharpness,
    Illum,
    Alpha,
    D,
    Integer,
    Float,
    String,
};

class MaterialLexer {
public:
    // sourceName names the text in the ERROR line of an unmatched byte.
    MaterialLexer(std::string_view text, std::string sourceName);

    MaterialToken next();
    // The bytes of the token last returned (empty, at the end of the text, for End).
    std::string_view text() const { return tokenText; }
    // The value of the Integer (as atol) or Float / Integer (as atof) token last returned.
    long integer() const { return scan::integerValue(number, tokenText); }
    double real() const { return scan::realValue(number, tokenText); }
    // Line (from 1) where a token this lexer returned starts; counted on demand, so the scan itself
    // pays nothing for it.
    int lineOf(std::string_view token) { return lines.lineOf(token.data()); }

private:
    const char* position;
    const char* end;
    scan::LineCounter lines;
    std::string_view tokenText;
    scan::NumberShape number;
    std::string sourceName;
};

} // namespace vex::loader
