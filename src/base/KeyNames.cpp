#include "base/KeyNames.h"

#include "base/KeyCodes.h"

namespace vex::keys {

namespace {

struct Named {
    int code;
    const char* name;
};

constexpr Named kNames[] = {
    {Esc, "ESC"},         {Up, "UP"},              {Down, "DOWN"},           {Left, "LEFT"},
    {Right, "RIGHT"},     {LeftShift, "LEFT SHIFT"}, {RightShift, "RIGHT SHIFT"}, {LeftCtrl, "LEFT CTRL"},
    {RightCtrl, "RIGHT CTRL"}, {LeftAlt, "LEFT ALT"}, {RightAlt, "RIGHT ALT"}, {Tab, "TAB"},
    {Enter, "ENTER"},     {Backspace, "BACKSPACE"}, {Insert, "INSERT"},       {Delete, "DELETE"},
    {PageUp, "PAGE UP"},  {PageDown, "PAGE DOWN"}, {Home, "HOME"},            {End, "END"},
    {KeypadDivide, "KEYPAD /"}, {KeypadMultiply, "KEYPAD *"}, {KeypadSubtract, "KEYPAD -"},
    {KeypadAdd, "KEYPAD +"}, {KeypadDecimal, "KEYPAD ."}, {KeypadEqual, "KEYPAD ="}, {KeypadEnter, "KEYPAD ENTER"},
    {NumLock, "NUM LOCK"}, {CapsLock, "CAPS LOCK"}, {ScrollLock, "SCROLL LOCK"}, {Pause, "PAUSE"},
    {LeftSuper, "LEFT SUPER"}, {RightSuper, "RIGHT SUPER"}, {Menu, "MENU"},
};

} // namespace

std::string KeyNames::name(int code) {
    if (code == Space) return "SPACE";
    if (code > Space && code < Special) return std::string(1, static_cast<char>(code));
    if (code >= F1 && code <= F25) return "F" + std::to_string(code - F1 + 1);
    if (code >= Keypad0 && code <= Keypad0 + 9) return "KEYPAD " + std::to_string(code - Keypad0);
    for (const Named& named : kNames)
        if (named.code == code) return named.name;
    return "KEY " + std::to_string(code);
}

} // namespace vex::keys
