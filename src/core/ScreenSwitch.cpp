#include "core/ScreenSwitch.h"

#include "base/LevelState.h"
#include "core/Screen.h"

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

} // namespace vex::game
