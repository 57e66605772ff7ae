// The menu in the game: the screens of Menu, drawn by the toon renderer over a background picture with
// texts added anew every frame, and the loading screen shown while the pictures load.
#pragma once

#include "base/Singleton.h"
#include "core/Menu.h"

namespace vex::game {

class MenuGameDirector : public Singleton<MenuGameDirector>, public Menu {
public:
    virtual ~MenuGameDirector() = default;

    // Loads the five backgrounds; the first one is shown at once as the loading screen.
    void loadImages();
    // The sound manager takes the music and effects volumes of the settings.
    static void applyVolumes();

private:
    friend class Singleton<MenuGameDirector>;
    // The window size of the settings; the window's cursor and the window system's timer.
    MenuGameDirector();
};

} // namespace vex::game
