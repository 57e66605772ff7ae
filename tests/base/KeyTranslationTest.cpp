// Every GLFW 2 key code the game knows maps to its GLFW 3 key and back.
#include "base/KeyCodes.h"
#include "base/KeyTranslation.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace {

using vex::keys::KeyTranslation;

struct KeyRow {
    const char* name;
    int glfw2;
    int glfw3;
};

// GLFW 2 numbers as written in its key table, independent of KeyCodes.h.
const KeyRow kKeys[] = {
    {"Space", 32, GLFW_KEY_SPACE}, {"Apostrophe", 39, GLFW_KEY_APOSTROPHE}, {"Comma", 44, GLFW_KEY_COMMA},
    {"Minus", 45, GLFW_KEY_MINUS}, {"Period", 46, GLFW_KEY_PERIOD}, {"Slash", 47, GLFW_KEY_SLASH},
    {"Semicolon", 59, GLFW_KEY_SEMICOLON}, {"Equal", 61, GLFW_KEY_EQUAL},
    {"LeftBracket", 91, GLFW_KEY_LEFT_BRACKET}, {"Backslash", 92, GLFW_KEY_BACKSLASH},
    {"RightBracket", 93, GLFW_KEY_RIGHT_BRACKET}, {"Grave", 96, GLFW_KEY_GRAVE_ACCENT},
    {"Esc", 257, GLFW_KEY_ESCAPE},
    {"Up", 283, GLFW_KEY_UP}, {"Down", 284, GLFW_KEY_DOWN}, {"Left", 285, GLFW_KEY_LEFT},
    {"Right", 286, GLFW_KEY_RIGHT}, {"LeftShift", 287, GLFW_KEY_LEFT_SHIFT},
    {"RightShift", 288, GLFW_KEY_RIGHT_SHIFT}, {"LeftCtrl", 289, GLFW_KEY_LEFT_CONTROL},
    {"RightCtrl", 290, GLFW_KEY_RIGHT_CONTROL}, {"LeftAlt", 291, GLFW_KEY_LEFT_ALT},
    {"RightAlt", 292, GLFW_KEY_RIGHT_ALT}, {"Tab", 293, GLFW_KEY_TAB}, {"Enter", 294, GLFW_KEY_ENTER},
    {"Backspace", 295, GLFW_KEY_BACKSPACE}, {"Insert", 296, GLFW_KEY_INSERT}, {"Delete", 297, GLFW_KEY_DELETE},
    {"PageUp", 298, GLFW_KEY_PAGE_UP}, {"PageDown", 299, GLFW_KEY_PAGE_DOWN}, {"Home", 300, GLFW_KEY_HOME},
    {"End", 301, GLFW_KEY_END},
    {"KeypadDivide", 312, GLFW_KEY_KP_DIVIDE}, {"KeypadMultiply", 313, GLFW_KEY_KP_MULTIPLY},
    {"KeypadSubtract", 314, GLFW_KEY_KP_SUBTRACT}, {"KeypadAdd", 315, GLFW_KEY_KP_ADD},
    {"KeypadDecimal", 316, GLFW_KEY_KP_DECIMAL}, {"KeypadEqual", 317, GLFW_KEY_KP_EQUAL},
    {"KeypadEnter", 318, GLFW_KEY_KP_ENTER}, {"NumLock", 319, GLFW_KEY_NUM_LOCK},
    {"CapsLock", 320, GLFW_KEY_CAPS_LOCK}, {"ScrollLock", 321, GLFW_KEY_SCROLL_LOCK},
    {"Pause", 322, GLFW_KEY_PAUSE}, {"LeftSuper", 323, GLFW_KEY_LEFT_SUPER},
    {"RightSuper", 324, GLFW_KEY_RIGHT_SUPER}, {"Menu", 325, GLFW_KEY_MENU},
};

void expectBothWays(const std::string& name, int glfw2, int glfw3) {
    SCOPED_TRACE(name);
    EXPECT_EQ(KeyTranslation::toGlfw2(glfw3), glfw2);
    EXPECT_EQ(KeyTranslation::toGlfw3(glfw2), glfw3);
}

TEST(KeyTranslation, NamedKeysMapBothWays) {
    for (const KeyRow& row : kKeys) expectBothWays(row.name, row.glfw2, row.glfw3);
}

TEST(KeyTranslation, DigitsLettersFunctionAndKeypadRangesMapBothWays) {
    for (int i = 0; i <= 9; ++i) expectBothWays("digit " + std::to_string(i), 48 + i, GLFW_KEY_0 + i);
    for (int i = 0; i < 26; ++i) expectBothWays(std::string("letter ") + char('A' + i), 65 + i, GLFW_KEY_A + i);
    for (int i = 0; i < 25; ++i) expectBothWays("F" + std::to_string(i + 1), 258 + i, GLFW_KEY_F1 + i);
    for (int i = 0; i <= 9; ++i) expectBothWays("keypad " + std::to_string(i), 302 + i, GLFW_KEY_KP_0 + i);
}

TEST(KeyTranslation, CodesWithoutCounterpartAreUnknown) {
    for (int glfw3 : {GLFW_KEY_UNKNOWN, GLFW_KEY_PRINT_SCREEN, GLFW_KEY_WORLD_1, GLFW_KEY_WORLD_2, 0, 400}) {
        SCOPED_TRACE(glfw3);
        EXPECT_EQ(KeyTranslation::toGlfw2(glfw3), vex::keys::Unknown);
    }
    // '!' has a GLFW 2 code but no key of its own in GLFW 3; 326 and 256 are not GLFW 2 codes.
    for (int glfw2 : {vex::keys::Unknown, 0, 33, 97, 256, 326}) {
        SCOPED_TRACE(glfw2);
        EXPECT_EQ(KeyTranslation::toGlfw3(glfw2), GLFW_KEY_UNKNOWN);
    }
}

} // namespace
