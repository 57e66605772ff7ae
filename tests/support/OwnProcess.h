// Runs part of a case in a process of its own, for what a library fixes once per process: OpenAL Soft
// picks its driver when it first starts, so a capture through its wave writer must come before any
// other sound of the process. The part runs in a death test's child (the test program run again for
// this case alone); its failures are reported there as usual, and the case fails when any occurred.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace vex::testing {

template <typename Body>
void expectPassInOwnProcess(Body body) {
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace vex::testing
