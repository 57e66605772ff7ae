// The state one game shares between the layers goes back to a new game's when the instances end, so a
// toggle flipped in one game (or test case) is not in force in the next.
#include "base/GameState.h"
#include "base/Singleton.h"

#include <gtest/gtest.h>

namespace {

using vex::GameState;

TEST(GameStateTest, EndingTheInstancesBringsBackEveryValueOfANewGame) {
    GameState::eatablesLeft = 3;
    GameState::menuRequested = false;
    GameState::frustumCulling = false;
    GameState::useVBO = false;
    GameState::shadowmapProgram = 7;
    GameState::outlineProgram = 8;

    vex::Singletons::destroyAll();

    EXPECT_EQ(GameState::eatablesLeft, 30);
    EXPECT_TRUE(GameState::menuRequested);
    EXPECT_TRUE(GameState::frustumCulling);
    EXPECT_TRUE(GameState::useVBO);
    EXPECT_EQ(GameState::shadowmapProgram, 0u);
    EXPECT_EQ(GameState::outlineProgram, 0u);
}

} // namespace
