// Diagnostic lines: the tag in its field, then the message whole, whatever its length (short lines are
// formatted on the stack, long ones on the heap).
#include "base/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Log, LinesOfEveryLengthComeOutWhole) {
    struct Row {
        const char* name;
        size_t length; // of the message's text
    };
    // The stack buffer holds 512 bytes: the tag (12), the text with "|42\n" (4), the terminator.
    const Row rows[] = {{"empty", 0},           {"a contact check", 40}, {"one short of the buffer", 494},
                        {"fills the buffer", 495}, {"one past the buffer", 496}, {"long", 5000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string text(row.length, 'x');
        for (size_t i = 0; i < text.size(); i += 7) text[i] = static_cast<char>('a' + i % 26);
        ::testing::internal::CaptureStderr();
        vex::logDebug("%s|%d\n", text.c_str(), 42);
        vex::logError("%s", text.c_str());
        const std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(written, "[DEBUG]     " + text + "|42\n" + "[ERROR]     " + text);
    }
}

TEST(Log, LinesBelowTheThresholdAreDropped) {
    vex::setLogThreshold(vex::LogLevel::Error);
    ::testing::internal::CaptureStderr();
    vex::logDebug("dropped %d\n", 1);
    vex::logInfo("dropped\n");
    vex::logError("kept %s\n", "this");
    const std::string written = ::testing::internal::GetCapturedStderr();
    vex::setLogThreshold(vex::LogLevel::Debug);
    EXPECT_EQ(written, "[ERROR]     kept this\n");
}

} // namespace
