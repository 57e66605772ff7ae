#include "base/KeyTranslation.h"

#include "base/KeyCodes.h"

#include <GLFW/glfw3.h>

#include <utility>

namespace vex::keys {
namespace {

// Keys whose numbers differ between the two versions: {GLFW 3, GLFW 2}.
constexpr std::pair<int, int> kSpecialKeys[] = {
    {GLFW_KEY_ESCAPE, keys::Esc},
    {GLFW_KEY_F1, keys::F1}, {GLFW_KEY_F2, keys::F2}, {GLFW_KEY_F3, keys::F3}, {GLFW_KEY_F4, keys::F4},
    {GLFW_KEY_F5, keys::F5}, {GLFW_KEY_F6, keys::F6}, {GLFW_KEY_F7, keys::F7}, {GLFW_KEY_F8, keys::F8},
    {GLFW_KEY_F9, keys::F9}, {GLFW_KEY_F10, keys::F10}, {GLFW_KEY_F11, keys::F11}, {GLFW_KEY_F12, keys::F12},
    {GLFW_KEY_F13, keys::F13}, {GLFW_KEY_F14, keys::F14}, {GLFW_KEY_F15, keys::F15},
    {GLFW_KEY_F16, keys::F16}, {GLFW_KEY_F17, keys::F17}, {GLFW_KEY_F18, keys::F18},
    {GLFW_KEY_F19, keys::F19}, {GLFW_KEY_F20, keys::F20}, {GLFW_KEY_F21, keys::F21},
    {GLFW_KEY_F22, keys::F22}, {GLFW_KEY_F23, keys::F23}, {GLFW_KEY_F24, keys::F24},
    {GLFW_KEY_F25, keys::F25},
    {GLFW_KEY_UP, keys::Up}, {GLFW_KEY_DOWN, keys::Down}, {GLFW_KEY_LEFT, keys::Left},
    {GLFW_KEY_RIGHT, keys::Right},
    {GLFW_KEY_LEFT_SHIFT, keys::LeftShift}, {GLFW_KEY_RIGHT_SHIFT, keys::RightShift},
    {GLFW_KEY_LEFT_CONTROL, keys::LeftCtrl}, {GLFW_KEY_RIGHT_CONTROL, keys::RightCtrl},
    {GLFW_KEY_LEFT_ALT, keys::LeftAlt}, {GLFW_KEY_RIGHT_ALT, keys::RightAlt},
    {GLFW_KEY_TAB, keys::Tab}, {GLFW_KEY_ENTER, keys::Enter}, {GLFW_KEY_BACKSPACE, keys::Backspace},
    {GLFW_KEY_INSERT, keys::Insert}, {GLFW_KEY_DELETE, keys::Delete},
    {GLFW_KEY_PAGE_UP, keys::PageUp}, {GLFW_KEY_PAGE_DOWN, keys::PageDown},
    {GLFW_KEY_HOME, keys::Home}, {GLFW_KEY_END, keys::End},
    {GLFW_KEY_KP_0, keys::Keypad0}, {GLFW_KEY_KP_1, keys::Keypad0 + 1}, {GLFW_KEY_KP_2, keys::Keypad0 + 2},
    {GLFW_KEY_KP_3, keys::Keypad0 + 3}, {GLFW_KEY_KP_4, keys::Keypad0 + 4}, {GLFW_KEY_KP_5, keys::Keypad0 + 5},
    {GLFW_KEY_KP_6, keys::Keypad0 + 6}, {GLFW_KEY_KP_7, keys::Keypad0 + 7}, {GLFW_KEY_KP_8, keys::Keypad0 + 8},
    {GLFW_KEY_KP_9, keys::Keypad0 + 9},
    {GLFW_KEY_KP_DIVIDE, keys::KeypadDivide}, {GLFW_KEY_KP_MULTIPLY, keys::KeypadMultiply},
    {GLFW_KEY_KP_SUBTRACT, keys::KeypadSubtract}, {GLFW_KEY_KP_ADD, keys::KeypadAdd},
    {GLFW_KEY_KP_DECIMAL, keys::KeypadDecimal}, {GLFW_KEY_KP_EQUAL, keys::KeypadEqual},
    {GLFW_KEY_KP_ENTER, keys::KeypadEnter},
    {GLFW_KEY_NUM_LOCK, keys::NumLock}, {GLFW_KEY_CAPS_LOCK, keys::CapsLock},
    {GLFW_KEY_SCROLL_LOCK, keys::ScrollLock}, {GLFW_KEY_PAUSE, keys::Pause},
    {GLFW_KEY_LEFT_SUPER, keys::LeftSuper}, {GLFW_KEY_RIGHT_SUPER, keys::RightSuper},
    {GLFW_KEY_MENU, keys::Menu},
};

// The printable keys GLFW 3 knows carry their ASCII code in both versions.
bool isPrintableKey(int key) {
    switch (key) {
    case GLFW_KEY_SPACE: case GLFW_KEY_APOSTROPHE: case GLFW_KEY_COMMA: case GLFW_KEY_MINUS:
    case GLFW_KEY_PERIOD: case GLFW_KEY_SLASH: case GLFW_KEY_SEMICOLON: case GLFW_KEY_EQUAL:
    case GLFW_KEY_LEFT_BRACKET: case GLFW_KEY_BACKSLASH: case GLFW_KEY_RIGHT_BRACKET:
    case GLFW_KEY_GRAVE_ACCENT:
        return true;
    default:
        return (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) || (key >= GLFW_KEY_A && key <= GLFW_KEY_Z);
    }
}

} // namespace

int KeyTranslation::toGlfw2(int glfw3Key) {
    if (isPrintableKey(glfw3Key)) return glfw3Key;
    for (const auto& [glfw3, glfw2] : kSpecialKeys)
        if (glfw3 == glfw3Key) return glfw2;
    return keys::Unknown;
}

int KeyTranslation::toGlfw3(int glfw2Code) {
    if (isPrintableKey(glfw2Code)) return glfw2Code;
    for (const auto& [glfw3, glfw2] : kSpecialKeys)
        if (glfw2 == glfw2Code) return glfw3;
    return GLFW_KEY_UNKNOWN;
}

} // namespace vex::keys
