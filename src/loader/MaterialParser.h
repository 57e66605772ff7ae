// Reader of MTL material libraries, with the game's own "shader" statement and "alpha" texture option:
// every "newmtl" starts a material, the statements after it describe it; all are handed to a
// MaterialSink. Reads from memory; "Syntax error" ends the parse, with the statements before it handed on.
#pragma once

#include "loader/MaterialLexer.h"
#include "loader/MaterialSink.h"
#include "loader/ParseResult.h"

#include <optional>
#include <string>
#include <string_view>

namespace vex::loader {

class MaterialParser {
public:
    // sourceName names the library in diagnostics.
    MaterialParser(std::string_view text, std::string sourceName, MaterialSink& sink);

    ParseResult parse();

private:
    void advance() { token = lexer.next(); }
    bool accept(MaterialToken expected);
    bool string(std::string& value);
    bool number(float& value);
    bool colour(MaterialSink::Colour which);
    bool value(MaterialSink::Value which);
    bool texture(std::optional<MaterialSink::Map> which);
    bool shader();
    bool statement();

    MaterialLexer lexer;
    MaterialToken token = MaterialToken::End;
    std::string source;
    MaterialSink& sink;
    // Statements before the first "newmtl" are read and dropped.
    bool inMaterial = false;
};

} // namespace vex::loader
