// The one check every reader of a game file makes first: the path names a regular file (following
// links) no larger than its kind allows. A named pipe, a device or a folder is never opened, so nothing
// blocks on it and nothing reads without end; what is refused gets an ERROR line naming the file. Beside it,
// the whole write every file the game saves goes through.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vex {

enum class FileKind { Level, Model, Material, Shader, Image, Font, Sound, Settings, Config };

class DataFile {
public:
    enum class Verdict { Readable, Missing, NotRegular, TooLarge, Unreadable };

    // The largest file of a kind the game reads, in bytes (listed in the README).
    static std::uint64_t limit(FileKind kind);
    // "level", "model", ... as the messages name the kind.
    static const char* nameOf(FileKind kind);

    // Looks at the file without opening it and says nothing.
    static Verdict inspect(const std::string& path, FileKind kind);
    // The same, reporting a refusal. Missing (no such file or folder) logs nothing: each reader
    // has its own way with an absent file. NotRegular, TooLarge and Unreadable log an ERROR line.
    static Verdict check(const std::string& path, FileKind kind);
    // The same for a file already opened (with O_NONBLOCK, so a pipe did not block the open).
    static Verdict checkOpened(int descriptor, const std::string& path, FileKind kind);

    // Writes all of bytes to the descriptor and forces them to the disk (what the game saves: the settings
    // archive, screenshots). False, with errno telling why (ENOSPC for a full disk), when any of it fails.
    static bool writeWhole(int descriptor, std::string_view bytes);
};

} // namespace vex
