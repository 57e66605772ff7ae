// The SDK's output stream: code names on standard output, assertion violations fatal, debug text logged.
#include "physics/ErrorStream.h"

#include <gtest/gtest.h>

#include <string>

namespace vex::game {
namespace {

struct CodeCase {
    NxErrorCode code;
    const char* line;
};

class ErrorStreamCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ErrorStreamCodes, ReportWritesFileLineCodeNameAndMessageToStandardOutput) {
    ErrorStream stream;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    stream.reportError(GetParam().code, "it broke", "Scene.cpp", 42);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), GetParam().line);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorStreamCodes,
    ::testing::Values(CodeCase{NXE_INVALID_PARAMETER, "Scene.cpp (42) :invalid parameter : it broke\n"},
                      CodeCase{NXE_INVALID_OPERATION, "Scene.cpp (42) :invalid operation : it broke\n"},
                      CodeCase{NXE_OUT_OF_MEMORY, "Scene.cpp (42) :out of memory : it broke\n"},
                      CodeCase{NXE_DB_INFO, "Scene.cpp (42) :info : it broke\n"},
                      CodeCase{NXE_DB_WARNING, "Scene.cpp (42) :warning : it broke\n"},
                      CodeCase{NXE_INTERNAL_ERROR, "Scene.cpp (42) :unknown error : it broke\n"},
                      CodeCase{static_cast<NxErrorCode>(0), "Scene.cpp (42) :unknown error : it broke\n"}));

TEST(ErrorStream, AssertViolationEndsTheGameWithCode14) {
    ErrorStream stream;
    EXPECT_EXIT(stream.reportAssertViolation("bad pointer", "Actor.cpp", 7), ::testing::ExitedWithCode(14),
                "^\\[EMERGENCY\\] access violation : bad pointer \\(Actor.cpp line 7\\)\n$");
}

TEST(ErrorStream, PrintLogsTheTextAsItIsWithTheDebugTag) {
    ErrorStream stream;
    ::testing::internal::CaptureStderr();
    stream.print("100% done %s\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[DEBUG]     100% done %s\n");
}

} // namespace
} // namespace vex::game
