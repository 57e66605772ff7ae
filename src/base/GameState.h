// The programs of the shadow and depth passes, which the game manager loads; the level director hands them
// down the scene graph in its DrawContext. GameManager derives from it, so these names read the same on
// GameManager.
#pragma once

namespace vex {

class GameState {
public:
    static inline unsigned int shadowmapProgram = 0;
    static inline unsigned int outlineProgram = 0;

    // Back to no programs, as a new process has them (the test main, after a case's context is gone).
    static void reset();
};

} // namespace vex
