#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vex::testing {

ScratchDirectory::ScratchDirectory(bool enter) {
    std::string pattern = (std::filesystem::temp_directory_path() / "grumbit-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary directory";
    root = pattern;
    if (enter) {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(root);
    }
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    if (!previous.empty()) std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(root, ignored);
}

std::string ScratchDirectory::write(const std::string& relativePath, const std::string& text) const {
    std::filesystem::path file = root / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

std::string ScratchDirectory::read(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

} // namespace vex::testing
