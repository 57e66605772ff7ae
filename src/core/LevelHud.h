// The level's HUD: the label over the meals counter, the growth meter, the pointer to the next meal (or
// to the goal once the count is reached), the pops of eaten meals, the line about an eaten group and the
// growth moment. Reads the creature, the meals and the camera each frame and hands shapes to the
// HudPainter and texts to the renderer.
#pragma once

#include "physics/MealSurvey.h"

#include <glm/vec4.hpp>

namespace vex { class LevelState; }
namespace vex::scenegraph { class SGObject; }

namespace vex::game {

class LevelHud {
public:
    // The HUD's colours: warm and bright against the meadow, each drawn inside a dark outline.
    static constexpr glm::vec4 kMealColour{1.0f, 0.86f, 0.2f, 1.0f};
    static constexpr glm::vec4 kGoalColour{1.0f, 0.45f, 0.85f, 1.0f};
    static constexpr glm::vec4 kMeterEmpty{0.25f, 0.22f, 0.3f, 0.75f};
    static constexpr glm::vec4 kMeterFull{0.55f, 1.0f, 0.3f, 1.0f};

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
