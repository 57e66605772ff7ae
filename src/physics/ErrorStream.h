// The physics SDK's output stream: errors to standard output with their code names, assertion
// violations end the game, debug text goes to the log.
#pragma once

#include "nx/NxUserOutputStream.h"

namespace vex::game {

class ErrorStream : public NxUserOutputStream {
public:
    // "file (line) :name : message" on standard output; the game goes on.
    void reportError(NxErrorCode code, const char* message, const char* file, int line) override;
    // EMERGENCY line, exit code 14.
    [[noreturn]] NxAssertResponse reportAssertViolation(const char* message, const char* file, int line) override;
    void print(const char* message) override;

    static const char* codeName(NxErrorCode code);
};

} // namespace vex::game
