// GLFW 2 key codes: the numbers the game and the settings archive use for keys everywhere.
// Printable keys are their upper-case ASCII code ('W' is 87, the space bar 32).
#pragma once

namespace vex::keys {

constexpr int Unknown = -1;
constexpr int Space = 32;
// Printable keys lie below Special, the keys without a character above it.
constexpr int Special = 256;
constexpr int Esc = 257;
constexpr int F1 = 258, F2 = 259, F3 = 260, F4 = 261, F5 = 262, F6 = 263, F7 = 264, F8 = 265, F9 = 266;
constexpr int F10 = 267, F11 = 268, F12 = 269, F13 = 270, F14 = 271, F15 = 272, F16 = 273, F17 = 274,
              F18 = 275, F19 = 276, F20 = 277, F21 = 278, F22 = 279, F23 = 280, F24 = 281, F25 = 282;
constexpr int Up = 283, Down = 284, Left = 285, Right = 286;
constexpr int LeftShift = 287, RightShift = 288, LeftCtrl = 289, RightCtrl = 290, LeftAlt = 291, RightAlt = 292;
constexpr int Tab = 293, Enter = 294, Backspace = 295, Insert = 296, Delete = 297;
constexpr int PageUp = 298, PageDown = 299, Home = 300, End = 301;
constexpr int Keypad0 = 302; // keypad 1..9 follow: 303..311
constexpr int KeypadDivide = 312, KeypadMultiply = 313, KeypadSubtract = 314, KeypadAdd = 315,
              KeypadDecimal = 316, KeypadEqual = 317, KeypadEnter = 318;
constexpr int NumLock = 319, CapsLock = 320, ScrollLock = 321, Pause = 322;
constexpr int LeftSuper = 323, RightSuper = 324, Menu = 325;

// Mouse buttons keep GLFW's numbers, which GLFW 2 shared.
constexpr int MouseLeft = 0, MouseRight = 1, MouseMiddle = 2;

// What the directors' handleInput is told: the device an event comes from (a key with its code, a
// mouse button with its number, the wheel with its position as the action) and a key's or button's
// action.
enum Device { Keyboard = 1, MouseButton = 2, MouseWheel = 3 };
constexpr int Release = 0, Press = 1;

} // namespace vex::keys
