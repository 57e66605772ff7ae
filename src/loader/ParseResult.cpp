#include "loader/ParseResult.h"

#include "base/Log.h"

#include <cstdio>

namespace vex::loader {

ParseResult syntaxError(const std::string& source, int line, const std::string& reason) {
    std::fputs("Syntax error\n", stderr);
    logError("%s:%d: %s\n", source.c_str(), line, reason.c_str());
    return kSyntaxError;
}

} // namespace vex::loader
