// The whole content of a data file, for the scanners that read from memory.
#pragma once

#include <cstdio>
#include <string>

namespace vex::loader {

// A file that does not open reads as empty, as the OBJ and MTL readers want.
inline std::string readFileText(const std::string& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return text;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        if (size > 0) text.resize(static_cast<size_t>(size));
        std::rewind(file);
    }
    size_t length = text.empty() ? 0 : std::fread(text.data(), 1, text.size(), file);
    text.resize(length);
    // Streams whose size is unknown in advance (pipes) are read to their end.
    char chunk[65536];
    size_t more;
    while ((more = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, more);
    std::fclose(file);
    return text;
}

} // namespace vex::loader
