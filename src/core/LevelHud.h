// The level's HUD: the label over the meals counter, the growth meter, the pointer to the next meal (or
// to the goal once the count is reached), the pops of eaten meals, the line about an eaten group and the
// growth moment. Reads the creature, the meals and the camera each frame and hands shapes to the
// HudPainter and texts to the renderer.
#pragma once

#include "physics/MealSurvey.h"

namespace vex { class LevelState; }
namespace vex::scenegraph { class SGObject; }

namespace vex::game {

class LevelHud {
public:
    // Gathers the level's meals; the window size places the HUD's parts.
    void init(scenegraph::SGObject* level, int width, int height);
    // Ages the pops, the lines and the cue's pulse by the frame's seconds.
    void update(float seconds);
    // This frame's HUD for the level's state, after its colour pass (the camera's matrices are this frame's).
    void draw(const LevelState& state);

private:
    void drawCounterLabel();
    void drawMeter();
    void drawPointer(bool countReached);
    void drawPops();
    void drawLines();

    scenegraph::MealSurvey survey;
    int width = 1, height = 1;
    float clock = 0.0f;
};

} // namespace vex::game
