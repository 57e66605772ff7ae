// A fresh working directory for tests of code that reads relative paths ("./shader/...", "./images/...").
// The constructor creates it and changes into it; the destructor changes back and removes it. A death-test
// child reuses the directory of the test process that forked it, so it leaves nothing behind when it exits.
#pragma once

#include <filesystem>
#include <string>

namespace vex::testing {

class ScopedWorkDir {
public:
    ScopedWorkDir();
    ~ScopedWorkDir();
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

    // Writes content to the relative path, creating its folders.
    void write(const std::string& relativePath, const std::string& content) const;
    // Copies a staged game file or folder (relative to the game directory) to the same relative path;
    // what is already there is kept.
    void copyFromGame(const std::string& relativePath) const;
    const std::filesystem::path& path() const { return dir; }

private:
    std::filesystem::path dir;
    std::filesystem::path previous;
    bool owner = true;
};

} // namespace vex::testing
