// What one game's level play shares between the screens, the eating rule and the drawing: the meals
// still to eat, the switch to the menu and the function keys' toggles. The game manager owns one and
// hands it to the level; whatever changes it holds a reference, so the state of one game never leaks
// into the next (or into the next test).
#pragma once

#include "base/DrawOptions.h"

namespace vex {

class LevelState {
public:
    static constexpr int kMealsToWin = 30;
    // The two parts of the texture sampling byte: a mipmap mode in the low two bits and the linear bit.
    static constexpr unsigned char kMipmapsOff = 0, kMipmapsNearest = 1, kMipmapsLinear = 2, kLinearFilter = 4;

    // Back to the start of a game: in the menu, every meal still to eat, every toggle as the window opens.
    void reset() { *this = LevelState(); }
    // The sampling byte of the toggles, as the texture loader takes it.
    unsigned char sampling() const { return static_cast<unsigned char>(mipmapMode | filterBit); }

    int eatablesLeft = kMealsToWin;
    bool menuRequested = true; // the next pass is a menu frame
    bool showFPS = false;
    DrawOptions draw;
    unsigned char filterBit = kLinearFilter;
    unsigned char mipmapMode = kMipmapsLinear;
    bool transparency = true; // blending is on when the window opens

    bool operator==(const LevelState&) const = default;
};

} // namespace vex
