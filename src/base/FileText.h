// The whole content of a data file, for the scanners that read from memory. The file is mapped rather
// than copied, after DataFile's check (a regular file within its kind's limit); a file that is missing or
// refused reads as empty, as the OBJ and MTL readers want.
#pragma once

#include "base/DataFile.h"

#include <string>
#include <string_view>

namespace vex {

class FileText {
public:
    FileText(const std::string& path, FileKind kind);
    ~FileText();
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;

    std::string_view view() const { return {data, size}; }
    // False when the file could not be read whole: missing, refused by DataFile (a pipe, a device, a
    // folder, beyond the limit; that check logged an ERROR line), unreadable, or no memory to map it.
    bool readable() const { return complete; }

private:
    const char* data = "";
    size_t size = 0;
    void* mapping = nullptr; // set when data is a mapping of the file
    bool complete = false;
};

} // namespace vex
