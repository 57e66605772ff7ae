// Level play: loads "level1", feeds keys and mouse to the creature, draws the three passes with the
// frame rate and the eatables counter, and handles Esc and the function-key toggles.
#pragma once

#include "core/GameDirector.h"
#include "scenegraph/ShadowPass.h"

#include <functional>

namespace vex::scenegraph { class SGCamera; }

namespace vex::game {

class DefaultGameDirector : public GameDirector {
public:
    // Moves the cursor to window pixels.
    using CursorPlacer = std::function<void(int x, int y)>;

    DefaultGameDirector();

    // Loads the level (fatal when it does not parse), initialises it and sets the view volume.
    void init() override;
    // Places the cursor where the camera looks ahead over the meadow; Esc puts it back where the menu left it.
    void resume() override;
    void update(float seconds) override;
    void drawColorPass() override;
    void drawDepthPass() override;
    void drawShadowPass() override;
    void cleanup() override;
    void handleInput(int code, int action, int device) override;

    // Replaces what moves the cursor (the window's cursor by default).
    void setCursorPlacer(CursorPlacer placer) { placeCursor = std::move(placer); }

    scenegraph::SGCamera* camera = nullptr;
    int width = 0;
    int height = 0;
    int mouseSign = -1;
    // "show mouse" 0: the cursor is hidden and unbounded, and is kept on the window.
    bool cursorHidden = false;
    bool showFPS = false;
    int fps = 0;
    // The shadow pass's casters and what of them the last frame drew.
    scenegraph::ShadowPass shadowPass;

private:
    void handleKey(int key);
    void followCreatureWithSky();

    CursorPlacer placeCursor;
    int menuCursorX = 0, menuCursorY = 0;
};

} // namespace vex::game
