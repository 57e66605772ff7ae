#include "base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace vex {
namespace {

LogLevel threshold = LogLevel::Debug;

const char* tagOf(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "[DEBUG]     ";
    case LogLevel::Info: return "[INFO]      ";
    case LogLevel::Error: return "[ERROR]     ";
    case LogLevel::Emergency: return "[EMERGENCY] ";
    }
    return "[INFO]      ";
}

// One fwrite per line keeps lines of the two threads from mixing. A line that fits the buffer on the
// stack costs no heap allocation: lines written every frame (a contact check) stay off the heap.
void writeLine(const char* tag, const char* format, va_list args) {
    char buffer[512];
    const size_t tagLength = tag ? std::strlen(tag) : 0;
    if (tagLength) std::memcpy(buffer, tag, tagLength);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(buffer + tagLength, sizeof buffer - tagLength, format, copy);
    va_end(copy);
    if (length < 0) length = 0;
    if (tagLength + static_cast<size_t>(length) < sizeof buffer) {
        std::fwrite(buffer, 1, tagLength + static_cast<size_t>(length), stderr);
        return;
    }
    std::string line(buffer, tagLength);
    line.resize(tagLength + static_cast<size_t>(length) + 1);
    std::vsnprintf(line.data() + tagLength, static_cast<size_t>(length) + 1, format, args);
    line.resize(tagLength + static_cast<size_t>(length));
    std::fwrite(line.data(), 1, line.size(), stderr);
}

[[noreturn]] void quit(int exitCode) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

} // namespace

#define VEX_LOG_AT(name, level)                  \
    void name(const char* format, ...) {         \
        if (level < threshold) return;           \
        va_list args;                            \
        va_start(args, format);                  \
        writeLine(tagOf(level), format, args);   \
        va_end(args);                            \
    }
VEX_LOG_AT(logDebug, LogLevel::Debug)
VEX_LOG_AT(logInfo, LogLevel::Info)
VEX_LOG_AT(logError, LogLevel::Error)
VEX_LOG_AT(logEmergency, LogLevel::Emergency)
#undef VEX_LOG_AT

void setLogThreshold(LogLevel lowest) { threshold = lowest; }

void logSignalSafe(LogLevel level, const char* message) {
    char line[256];
    size_t tagLength = std::strlen(tagOf(level));
    size_t messageLength = std::min(std::strlen(message), sizeof line - tagLength);
    std::memcpy(line, tagOf(level), tagLength);
    std::memcpy(line + tagLength, message, messageLength);
    ssize_t written = ::write(STDERR_FILENO, line, tagLength + messageLength);
    (void)written;
}

void fatal(int exitCode, LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(tagOf(level), format, args);
    va_end(args);
    quit(exitCode);
}

void fatalUntagged(int exitCode, const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(nullptr, format, args);
    va_end(args);
    quit(exitCode);
}

} // namespace vex
