#include "core/MenuScreen.h"

#include "base/KeyCodes.h"
#include "base/Log.h"
#include "core/Menu.h"

#include <utility>

namespace vex::game {

MenuScreen::MenuScreen(Menu& menu, Presenter present) : menu(menu), present(std::move(present)) {}

void MenuScreen::update(float) { menu.frame(); }

void MenuScreen::draw() {
    present();
    if (!shownOnce) logInfo("Menu ready\n");
    shownOnce = true;
}

void MenuScreen::handleInput(int code, int action, int device) {
    if (device != keys::MouseWheel) menu.handleInput(code, action, device);
}

void MenuScreen::back() { menu.back(); }

bool MenuScreen::capturesKeys() const { return !menu.itemsVisible; }

} // namespace vex::game
