#include "base/GameState.h"

namespace vex {

void GameState::reset() {
    eatablesLeft = 30;
    menuRequested = true;
    frustumCulling = true;
    useVBO = true;
    shadowmapProgram = 0;
    outlineProgram = 0;
}

} // namespace vex
