// What every reader gets from a file before it scans it: a regular file within its kind's limit is
// mapped whole; anything else reads as empty after one ERROR line naming it, and nothing blocks or
// reads without end.
#include "base/FileText.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace {

using vex::DataFile;
using vex::FileKind;
using vex::FileText;
namespace fs = std::filesystem;

TEST(FileTextTest, OnlyARegularFileWithinItsLimitIsRead) {
    vex::testing::ScopedWorkDir dir;
    dir.write("scenes/level1.scene", "cam(mesh(a))\r\n");
    dir.write("scenes/empty.scene", "");
    ASSERT_EQ(::mkfifo("scenes/pipe.scene", 0600), 0);
    fs::create_directory("scenes/folder.scene");
    fs::create_symlink("/dev/zero", "scenes/zero.scene");
    fs::create_symlink("level1.scene", "scenes/link.scene");
    dir.write("shader/huge.fragment", "");
    fs::resize_file("shader/huge.fragment", std::uint64_t{4} << 30); // sparse: 4 GB that take no disk

    const struct {
        const char* path;
        FileKind kind;
        DataFile::Verdict verdict;
        const char* text;
        std::string log;
    } rows[] = {
        {"scenes/level1.scene", FileKind::Level, DataFile::Verdict::Readable, "cam(mesh(a))\r\n", ""},
        {"scenes/link.scene", FileKind::Level, DataFile::Verdict::Readable, "cam(mesh(a))\r\n", ""},
        {"scenes/empty.scene", FileKind::Level, DataFile::Verdict::Readable, "", ""},
        {"scenes/missing.scene", FileKind::Level, DataFile::Verdict::Missing, "", ""},
        {"scenes/pipe.scene", FileKind::Level, DataFile::Verdict::NotRegular, "",
         "[ERROR]     scenes/pipe.scene is a named pipe, not a regular file: not read\n"},
        {"scenes/folder.scene", FileKind::Level, DataFile::Verdict::NotRegular, "",
         "[ERROR]     scenes/folder.scene is a folder, not a regular file: not read\n"},
        {"scenes/zero.scene", FileKind::Level, DataFile::Verdict::NotRegular, "",
         "[ERROR]     scenes/zero.scene is a device, not a regular file: not read\n"},
        {"shader/huge.fragment", FileKind::Shader, DataFile::Verdict::TooLarge, "",
         "[ERROR]     shader/huge.fragment is 4294967296 bytes, more than the 1048576 a shader file may have: "
         "not read\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(DataFile::inspect(row.path, row.kind), row.verdict);
        testing::internal::CaptureStderr();
        const FileText text(row.path, row.kind);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.log);
        EXPECT_EQ(text.view(), row.text);
        EXPECT_EQ(text.readable(), row.verdict == DataFile::Verdict::Readable);
    }
}

} // namespace
