#include "core/ScreenSwitch.h"

#include "base/KeyCodes.h"
#include "base/LevelState.h"
#include "core/Screen.h"
#include "platform/GamepadMapping.h"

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

void ScreenSwitch::gamepadKey(int code, int action) {
    if (code == platform::GamepadMapping::kBack) {
        if (action == keys::Press) shown->back();
    } else if (!shown->capturesKeys() || code == keys::Esc) {
        shown->handleInput(code, action, keys::Keyboard);
    }
}

} // namespace vex::game
