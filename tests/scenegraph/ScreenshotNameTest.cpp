// Screenshot names: the local time to the second, numbered when that name is already taken.
#include "scenegraph/ScreenshotName.h"

#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using vex::scenegraph::ScreenshotName;

TEST(ScreenshotNameTest, NamesCarryTheTimeAndNeverReplaceAPicture) {
    setenv("TZ", "UTC", 1);
    tzset();
    vex::testing::ScopedWorkDir work;
    const std::time_t at = 1798108815; // 2026-12-24 10:40:15 UTC
    const char* const expected[] = {"grumbit-20261224-104015.png", "grumbit-20261224-104015-2.png",
                                    "grumbit-20261224-104015-3.png"};
    for (const char* name : expected) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = ScreenshotName::freeName("shots", at);
        EXPECT_EQ(path, std::filesystem::path("shots") / name);
        work.write(path.string(), "png");
    }
    EXPECT_EQ(ScreenshotName::freeName("shots", at + 1), std::filesystem::path("shots/grumbit-20261224-104016.png"));
}
