// The whole content of a data file, for the scanners that read from memory. Regular files are mapped
// rather than copied; a file that does not open reads as empty, as the OBJ and MTL readers want.
#pragma once

#include <string>
#include <string_view>

namespace vex::loader {

class FileText {
public:
    explicit FileText(const std::string& path);
    ~FileText();
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;

    std::string_view view() const { return {data, size}; }
    // False when the file could not be opened or read to its end (missing, a directory, unreadable).
    bool readable() const { return complete; }

private:
    const char* data = "";
    size_t size = 0;
    void* mapping = nullptr; // set when data is a mapping of the file
    std::string copy;        // the bytes of a file that cannot be mapped (a pipe, an empty file)
    bool complete = false;
};

} // namespace vex::loader
