// A fresh directory under the system temp folder for one test, removed with everything in it at the end.
// With enter, the test runs inside it (relative paths such as "cfg/grumbit.cfg" land there).
#pragma once

#include <filesystem>
#include <string>

namespace vex::testing {

class ScratchDirectory {
public:
    explicit ScratchDirectory(bool enter = false);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return root; }
    // Writes text to the relative path, creating folders on the way; returns the full path.
    std::string write(const std::string& relativePath, const std::string& text) const;
    // The whole content of a file, or "" when it cannot be read.
    static std::string read(const std::filesystem::path& file);

private:
    std::filesystem::path root;
    std::filesystem::path previous;
};

} // namespace vex::testing
