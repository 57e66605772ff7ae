#include "base/GameState.h"

namespace vex {

void GameState::reset() {
    shadowmapProgram = 0;
    outlineProgram = 0;
}

} // namespace vex
