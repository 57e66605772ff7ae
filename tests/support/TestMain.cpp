// Test entry point shared by every test program; death tests run in a fresh process ("threadsafe").
// Every case starts without the single instances of the cases before it, as if in a process of its
// own, so a program passes run whole as well as one case at a time.
#include "base/GameState.h"
#include "base/Singleton.h"

#include <gtest/gtest.h>

namespace {

class FreshInstances : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        vex::Singletons::destroyAll();
        vex::GameState::reset(); // the programs named there went with the case's loader
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshInstances);
    return RUN_ALL_TESTS();
}
