// What the game manager shares with the layers below it: the toggles the function keys flip, the meals
// still to eat, the switch to menu frames and the programs of the shadow and depth passes.
// GameManager derives from it, so these names read the same on GameManager; the scene graph, the loaders
// and the physics include only this header and never the game manager's.
#pragma once

namespace vex {

class GameState {
public:
    static inline int eatablesLeft = 30;
    static inline bool menuRequested = true; // the next pass is a menu frame
    static inline bool frustumCulling = true;
    static inline bool useVBO = true;
    static inline unsigned int shadowmapProgram = 0;
    static inline unsigned int outlineProgram = 0;

    // Back to the values above, as a new process has them (Singletons::destroyAll, between test cases).
    static void reset();
};

} // namespace vex
