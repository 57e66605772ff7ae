// The mouse's look input: pixels from the window centre at the player's sensitivity, a cursor beyond
// the window's edges held to them, and the way back from a look to the cursor's offset.
#include "physics/MouseLook.h"

#include <gtest/gtest.h>

#include <string>

using vex::scenegraph::MouseLook;

TEST(MouseLook, SensitivityScalesAHundredthOfAUnitPerPixel) {
    struct Row {
        int offset, sensitivity;
        float look;
    } rows[] = {
        {100, 100, 1.0f},  {-85, 100, -0.85f}, {0, 100, 0.0f},  {100, 50, 0.5f},   {100, 10, 0.1f},
        {-300, 300, -9.0f}, {25, 40, 0.1f},    {100, 0, 0.01f}, {100, -20, 0.01f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.offset) + " px at " + std::to_string(row.sensitivity) + "%");
        EXPECT_FLOAT_EQ(MouseLook::look(row.offset, row.sensitivity), row.look);
        if (row.sensitivity > 0)
            EXPECT_EQ(MouseLook::offset(row.look, row.sensitivity), row.offset) << "and back";
    }
    EXPECT_EQ(MouseLook::offset(-0.85f, 50), -170) << "a slower mouse needs more pixels for the same look";
    EXPECT_EQ(MouseLook::offset(0.853f, 100), 85) << "rounded";
}

// A window of 1024 x 768: its centre is pixel (512, 384); the cursor beyond an edge aims as on it.
TEST(MouseLook, CursorOutsideTheWindowCountsAsOnItsEdge) {
    struct Row {
        const char* name;
        int position, size, offset;
    } rows[] = {
        {"centre", 512, 1024, 0},           {"left edge", 0, 1024, -512},     {"right edge", 1023, 1024, 511},
        {"left of the window", -40, 1024, -512}, {"far right", 5000, 1024, 511}, {"below", 900, 768, 383},
        {"above", -1, 768, -384},           {"odd size", 100, 101, 50},       {"a window of one pixel", 7, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MouseLook::heldOffset(row.position, row.size), row.offset);
        EXPECT_EQ(MouseLook::held(row.position, row.size), row.offset + row.size / 2);
    }
}
