// What the menu asks of the game: the background to show, the texts of this frame, and leaving the
// menu for the level or ending the game.
#pragma once

namespace vex::game {

class MenuOutput {
public:
    // Shows a background picture (a texture name the menu was given) in place of the current one.
    virtual void showBackground(unsigned int texture) = 0;
    // Adds a text for this frame at x, y in the menu's 0..2 coordinates, one character 1/divisor wide.
    virtual void addText(const char* text, float x, float y, const float (&colour)[3], float divisor) = 0;
    // The menu is left for the level: the texts still shown go.
    virtual void play() = 0;
    // The game ends.
    virtual void stop() = 0;
    // A setting of the second settings page changed: what the game reads only now and then (the volumes)
    // is set anew. An output without such readers ignores it.
    virtual void settingsChanged() {}

protected:
    ~MenuOutput() = default;
};

} // namespace vex::game
