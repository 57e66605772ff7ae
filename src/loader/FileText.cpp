#include "loader/FileText.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vex::loader {

FileText::FileText(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    struct stat status {};
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        void* mapped = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, file, 0);
        if (mapped != MAP_FAILED) {
            mapping = mapped;
            data = static_cast<const char*>(mapped);
            size = static_cast<size_t>(status.st_size);
            complete = true;
            close(file);
            return;
        }
    }
    char chunk[65536];
    ssize_t got;
    while ((got = read(file, chunk, sizeof chunk)) > 0) copy.append(chunk, static_cast<size_t>(got));
    complete = got == 0;
    close(file);
    data = copy.data();
    size = copy.size();
}

FileText::~FileText() {
    if (mapping) munmap(mapping, size);
}

} // namespace vex::loader
