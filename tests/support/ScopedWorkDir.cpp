#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace vex::testing {

ScopedWorkDir::ScopedWorkDir() : previous(std::filesystem::current_path()) {
    owner = !::testing::internal::InDeathTestChild();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-test";
    std::replace(name.begin(), name.end(), '/', '_');
    const pid_t process = owner ? getpid() : getppid();
    dir = std::filesystem::temp_directory_path() / ("grumbit-" + std::to_string(process) + "-" + name);
    if (owner) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    std::filesystem::current_path(dir);
}

ScopedWorkDir::~ScopedWorkDir() {
    std::filesystem::current_path(previous);
    if (owner) std::filesystem::remove_all(dir);
}

void ScopedWorkDir::write(const std::string& relativePath, const std::string& content) const {
    const std::filesystem::path file = dir / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

void ScopedWorkDir::copyFromGame(const std::string& relativePath) const {
    const std::filesystem::path target = dir / relativePath;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy(std::filesystem::path(GRUMBIT_GAME_DIR) / relativePath, target,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
}

} // namespace vex::testing
