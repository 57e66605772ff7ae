// The mouse's look input: the cursor's offset from the window centre in pixels, held to the window, at
// the player's sensitivity.
#pragma once

namespace vex::scenegraph {

class MouseLook {
public:
    // The look input of an offset in pixels at a sensitivity in percent: 100 is a hundredth of a unit per
    // pixel. A sensitivity below 1 counts as 1.
    static float look(int offset, int sensitivityPercent);
    // The offset in pixels, rounded, that gives the look input at the sensitivity.
    static int offset(float look, int sensitivityPercent);
    // The offset from the centre (size / 2, truncated) of a window of size pixels of a cursor position
    // held to the window: beyond an edge the cursor counts as on it, so it turns the camera no further.
    static int heldOffset(int position, int size);
    // The position held to a window of size pixels, 0 to size - 1.
    static int held(int position, int size);
};

} // namespace vex::scenegraph
