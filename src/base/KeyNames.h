// What a player reads for a key: the name of a GLFW 2 key code as the menu and the help page show it.
#pragma once

#include <string>

namespace vex::keys {

class KeyNames {
public:
    // Printable keys as their character ("W", "SPACE" for the space bar), the others by name in capitals
    // ("ESC", "F12", "LEFT CTRL", "KEYPAD 5"); a code without a name as "KEY " and its number.
    static std::string name(int code);
};

} // namespace vex::keys
