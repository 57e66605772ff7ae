// The keys of level play as one table: Esc, the fire, jump and spectate keys, and F1 to F9, each with
// its log lines, what it does to the level state, what else it asks of the game and its message. Esc
// comes first, then the configurable keys, so a control bound to a function key hides that function.
#pragma once

namespace vex { class LevelState; }

namespace vex::game {

class FunctionKeyOutput;

class FunctionKeys {
public:
    // The state and the output must outlive the keys.
    FunctionKeys(LevelState& state, FunctionKeyOutput& output);

    // A key press (GLFW 2 key code) with the nine control keys of the settings; false when the key
    // does nothing in the level.
    bool press(int key, const int* controls);

private:
    LevelState& state;
    FunctionKeyOutput& output;
};

} // namespace vex::game
