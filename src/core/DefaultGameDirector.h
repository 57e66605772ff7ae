// Level play: loads "level1", feeds keys and mouse to the creature, draws the three passes with the
// frame rate and the eatables counter, and handles Esc and the function-key toggles.
#pragma once

#include "core/GameDirector.h"

namespace vex::scenegraph { class SGCamera; }

namespace vex::game {

class DefaultGameDirector : public GameDirector {
public:
    DefaultGameDirector() = default;

    // Loads the level (fatal when it does not parse), initialises it and sets the view volume.
    void init() override;
    void update(float seconds) override;
    void drawColorPass() override;
    void drawDepthPass() override;
    void drawShadowPass() override;
    void cleanup() override;
    void handleInput(int code, int action, int device) override;

    scenegraph::SGCamera* camera = nullptr;
    int width = 0;
    int height = 0;
    int mouseSign = -1;
    bool showFPS = false;
    int fps = 0;

private:
    void handleKey(int key);
    void followCreatureWithSky();
};

} // namespace vex::game
