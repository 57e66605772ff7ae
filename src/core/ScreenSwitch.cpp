#include "core/ScreenSwitch.h"

#include "base/KeyCodes.h"
#include "base/KeyTranslation.h"
#include "base/LevelState.h"
#include "core/Screen.h"
#include "platform/GamepadMapping.h"

#include <GLFW/glfw3.h>

namespace vex::game {

ScreenSwitch::ScreenSwitch(Screen& menu, Screen& level, const LevelState& state)
    : menu(menu), level(level), state(state), shown(&menu) {}

Screen& ScreenSwitch::select() {
    Screen& wanted = state.menuRequested ? menu : level;
    if (&wanted != shown) {
        shown = &wanted;
        wanted.enter();
    }
    return wanted;
}

bool ScreenSwitch::savesFrame(int code) const { return code == keys::F12 && !shown->capturesKeys(); }

bool ScreenSwitch::windowKey(int glfwKey, int glfwAction) {
    // GLFW 2 sent no repeats, and the game knows only GLFW 2 codes.
    if (glfwAction == GLFW_REPEAT) return false;
    const int code = keys::KeyTranslation::toGlfw2(glfwKey);
    if (code == keys::Unknown) return false;
    const int action = glfwAction == GLFW_PRESS ? keys::Press : keys::Release;
    if (savesFrame(code)) return action == keys::Press;
    shown->handleInput(code, action, keys::Keyboard);
    return false;
}

void ScreenSwitch::gamepadKey(int code, int action) {
    if (code == platform::GamepadMapping::kBack) {
        if (action == keys::Press) shown->back();
    } else if (!shown->capturesKeys() || code == keys::Esc) {
        shown->handleInput(code, action, keys::Keyboard);
    }
}

} // namespace vex::game
