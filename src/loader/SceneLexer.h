// Scanner of level files: longest match, keywords before names, integers before names.
// Reads from memory; a character that starts no token ends the process with the scanner exit code.
#pragma once

#include <string>
#include <string_view>

namespace vex::loader {

enum class SceneToken {
    End,
    Dot,
    Separator, // "," ";" ":"
    LParen,
    RParen,
    LBrace,
    RBrace,
    LBracket,
    RBracket,
    Actor,
    Eatable,
    Skybox,
    Camera,
    Perspective,
    Group,
    DLight,
    GCollision,
    DCollision,
    ECollision,
    PCollision,
    ICollision,
    ACollision,
    PLight,
    Npc,
    To,
    Tf,
    Mesh,
    Front,
    Integer,
    Float,
    Name,
};

// How a token is shown in diagnostics, e.g. "')'" or "NAME".
const char* describe(SceneToken token);

class SceneLexer {
public:
    // Scans the text in place; sourceName names it in diagnostics.
    SceneLexer(std::string_view text, std::string sourceName);

    // The next token; Integer, Float and Name set the matching value.
    SceneToken lex();

    long integer() const { return integerValue; }
    double real() const { return realValue; }
    const std::string& name() const { return nameValue; }
    // Line of the token last returned, from 1.
    int line() const { return tokenLine; }
    const std::string& source() const { return sourceName; }

private:
    void skipBlanksAndComments();
    size_t nameRunLength() const;
    size_t numberLength(bool& isFloat) const;
    [[noreturn]] void unmatched() const;

    std::string_view text;
    std::string sourceName;
    size_t pos = 0;
    int currentLine = 1;
    int tokenLine = 1;
    long integerValue = 0;
    double realValue = 0.0;
    std::string nameValue;
};

} // namespace vex::loader
