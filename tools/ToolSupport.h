// Shared by the data generators in tools/: each takes the game directory as its only argument.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>

namespace tools {

// <gameDir>/<subfolder>, created if missing; on a wrong argument count prints the usage and gives nothing.
inline std::optional<std::filesystem::path> outputFolder(int argc, char** argv, const char* subfolder) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <gameDir>\n", argv[0]);
        return std::nullopt;
    }
    std::filesystem::path folder = std::filesystem::path(argv[1]) / subfolder;
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace tools
