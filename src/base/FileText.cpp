#include "base/FileText.h"

#include "base/Log.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vex {

FileText::FileText(const std::string& path, FileKind kind) {
    // Non-blocking, so a named pipe planted under the name does not stall the open; the check refuses it.
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) {
        if (errno != ENOENT && errno != ENOTDIR) logError("%s cannot be opened: %s\n", path.c_str(), std::strerror(errno));
        return;
    }
    struct stat status {};
    if (DataFile::checkOpened(file, path, kind) == DataFile::Verdict::Readable && fstat(file, &status) == 0) {
        if (status.st_size == 0) {
            complete = true;
        } else {
            void* mapped = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, file, 0);
            if (mapped != MAP_FAILED) {
                mapping = mapped;
                data = static_cast<const char*>(mapped);
                size = static_cast<size_t>(status.st_size);
                complete = true;
            } else {
                logError("%s cannot be read: %s\n", path.c_str(), std::strerror(errno));
            }
        }
    }
    close(file);
}

FileText::~FileText() {
    if (mapping) munmap(mapping, size);
}

} // namespace vex
