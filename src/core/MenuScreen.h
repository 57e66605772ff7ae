// The menu as a screen: the menu's frame, then its picture (the loading screen aside, drawn through the
// presenter given); the wheel does nothing in the menu.
#pragma once

#include "core/Screen.h"

#include <functional>

namespace vex::game {

class Menu;

class MenuScreen : public Screen {
public:
    // Draws the menu's background and texts and swaps the buffers.
    using Presenter = std::function<void()>;

    // The menu must outlive the screen.
    MenuScreen(Menu& menu, Presenter present);

    void update(float seconds) override;
    // Says "Menu ready" after the first picture, so that whoever drives the game knows from when its keys
    // and clicks reach the menu.
    void draw() override;
    void handleInput(int code, int action, int device) override;
    void back() override;
    bool capturesKeys() const override;

private:
    Menu& menu;
    Presenter present;
    bool shownOnce = false;
};

} // namespace vex::game
