// Diagnostic lines for the whole game: a level tag in a 12-character field, then the message.
#pragma once

namespace vex {

enum class LogLevel { Debug, Info, Error, Emergency };

// Exit codes of the game.
constexpr int kExitNormal = 0;
constexpr int kExitScanner = 1;     // unmatched character in a scene or OBJ file
constexpr int kExitHelp = 1;        // the help text was shown
constexpr int kExitLevelObject = 13; // an object of the level cannot be built
constexpr int kExitFatal = 14;       // window, GL, configuration, shader, image, sound, ALUT, FreeType, physics

// Writes the tag and the printf-style message (which carries its own line end) to stderr as one write.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logEmergency(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lines of a lower level than this are dropped from now on (the game keeps every line; a level simulator
// playing thousands of frames keeps only its errors).
void setLogThreshold(LogLevel lowest);

// The same for a fixed message from a signal handler: formats nothing, allocates nothing, one write(2).
void logSignalSafe(LogLevel level, const char* message);

// Writes the tagged message, flushes both standard streams and ends the process at once with exitCode
// (no static destructors run, so nothing races the other thread).
[[noreturn]] void fatal(int exitCode, LogLevel level, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The same without a tag: the scanners' "ERROR  unmatched '%s'.\n".
[[noreturn]] void fatalUntagged(int exitCode, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace vex
