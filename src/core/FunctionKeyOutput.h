// What the level's function keys ask of the game beyond the level state: a line in the message column,
// the texture sampling, GL blending, the win screen and the way back to the menu.
#pragma once

#include <string>

namespace vex::game {

class FunctionKeyOutput {
public:
    // Appends a line to the message column for lifetime seconds, one character 1/divisor wide.
    virtual void addMessage(const std::string& text, float lifetime, const float (&colour)[3], float divisor) = 0;
    // Samples every picture by the texture loader's sampling byte.
    virtual void setSampling(unsigned char sampling) = 0;
    // Switches GL blending on or off.
    virtual void setBlending(bool on) = 0;
    // Shows the menu's win screen (the state already asks for the menu).
    virtual void showWin() = 0;
    // The level is left for the menu with Esc (the state already asks for it).
    virtual void leaveLevel() = 0;

protected:
    ~FunctionKeyOutput() = default;
};

} // namespace vex::game
