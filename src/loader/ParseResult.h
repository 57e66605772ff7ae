// How a reader of the game's text formats (scene, OBJ, MTL) ends, and its report of a syntax error.
#pragma once

#include <string>

namespace vex::loader {

// kParsed: the whole text was read. kSyntaxError: reading stopped at the first error; what came before
// it has taken effect.
enum ParseResult { kParsed = 0, kSyntaxError = 1 };

// Writes "Syntax error" (untagged) and an ERROR line "<source>:<line>: <reason>"; gives kSyntaxError.
ParseResult syntaxError(const std::string& source, int line, const std::string& reason);

} // namespace vex::loader
