#include "base/DataFile.h"

#include "base/Log.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace vex {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

const char* typeOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

DataFile::Verdict judge(const struct stat& status, const std::string& path, FileKind kind, bool report) {
    if (!S_ISREG(status.st_mode)) {
        if (report) logError("%s is %s, not a regular file: not read\n", path.c_str(), typeOf(status.st_mode));
        return DataFile::Verdict::NotRegular;
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > DataFile::limit(kind)) {
        if (report) logError("%s is %llu bytes, more than the %llu a %s file may have: not read\n", path.c_str(),
                 static_cast<unsigned long long>(size), static_cast<unsigned long long>(DataFile::limit(kind)),
                 DataFile::nameOf(kind));
        return DataFile::Verdict::TooLarge;
    }
    return DataFile::Verdict::Readable;
}

DataFile::Verdict failed(int error, const std::string& path, bool report) {
    if (error == ENOENT || error == ENOTDIR) return DataFile::Verdict::Missing;
    if (report) logError("%s cannot be read: %s\n", path.c_str(), std::strerror(error));
    return DataFile::Verdict::Unreadable;
}

} // namespace

std::uint64_t DataFile::limit(FileKind kind) {
    switch (kind) {
    case FileKind::Level: return 16 * kMiB;
    case FileKind::Model: return 64 * kMiB;
    case FileKind::Material: return 4 * kMiB;
    case FileKind::Shader: return 1 * kMiB;
    case FileKind::Image: return 64 * kMiB;
    case FileKind::Font: return 32 * kMiB;
    case FileKind::Sound: return 64 * kMiB;
    case FileKind::Settings: return 1 * kMiB;
    case FileKind::Config: return 1 * kMiB;
    }
    return 0;
}

const char* DataFile::nameOf(FileKind kind) {
    switch (kind) {
    case FileKind::Level: return "level";
    case FileKind::Model: return "model";
    case FileKind::Material: return "material";
    case FileKind::Shader: return "shader";
    case FileKind::Image: return "image";
    case FileKind::Font: return "font";
    case FileKind::Sound: return "sound";
    case FileKind::Settings: return "settings";
    case FileKind::Config: return "configuration";
    }
    return "data";
}

DataFile::Verdict DataFile::inspect(const std::string& path, FileKind kind) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return failed(errno, path, false);
    return judge(status, path, kind, false);
}

DataFile::Verdict DataFile::check(const std::string& path, FileKind kind) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return failed(errno, path, true);
    return judge(status, path, kind, true);
}

DataFile::Verdict DataFile::checkOpened(int descriptor, const std::string& path, FileKind kind) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return failed(errno, path, true);
    return judge(status, path, kind, true);
}

bool DataFile::writeWhole(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) { // no room and no error to say so: the disk is full
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return ::fsync(descriptor) == 0;
}

} // namespace vex
