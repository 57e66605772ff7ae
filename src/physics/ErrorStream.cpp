#include "physics/ErrorStream.h"

#include "base/Log.h"

#include <cstdio>

namespace vex::game {

const char* ErrorStream::codeName(NxErrorCode code) {
    switch (code) {
    case NXE_INVALID_PARAMETER: return "invalid parameter";
    case NXE_INVALID_OPERATION: return "invalid operation";
    case NXE_OUT_OF_MEMORY: return "out of memory";
    case NXE_DB_INFO: return "info";
    case NXE_DB_WARNING: return "warning";
    default: return "unknown error";
    }
}

void ErrorStream::reportError(NxErrorCode code, const char* message, const char* file, int line) {
    std::printf("%s (%d) :", file, line);
    std::printf("%s", codeName(code));
    std::printf(" : %s\n", message);
    std::fflush(stdout);
}

NxAssertResponse ErrorStream::reportAssertViolation(const char* message, const char* file, int line) {
    fatal(kExitFatal, LogLevel::Emergency, "access violation : %s (%s line %d)\n", message, file, line);
}

// The SDK's text is printed as it is, never read as a format.
void ErrorStream::print(const char* message) { logDebug("%s", message); }

} // namespace vex::game
