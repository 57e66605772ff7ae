// Scanner of OBJ model files: longest match, on equal length the earlier rule (keywords before names,
// integers before names). Reads from memory. A byte that starts no token goes to the unmatched-byte
// handler; the game's handler reports it and ends the process with the scanner exit code.
#pragma once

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
    // Called with a byte no rule accepts. If it returns, the scan ends there as if the input ended.
    using UnmatchedByteHandler = std::function<void(unsigned char byte)>;

    // Writes "ERROR  unmatched '%s'.\n" and exits with code 1.
    static void exitOnUnmatchedByte(unsigned char byte);

    explicit ObjLexer(std::string_view text, UnmatchedByteHandler onUnmatched = exitOnUnmatchedByte);

    ObjToken next();
    // The bytes of the token last returned (empty for End).
    std::string_view text() const { return tokenText; }

private:
    ObjToken stop();

    const char* position;
    const char* end;
    std::string_view tokenText;
    UnmatchedByteHandler onUnmatched;
};

} // namespace vex::loader
