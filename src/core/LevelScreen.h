// Level play as a screen: the physics step and the level director's update, then the shadow stage, the
// scene stage (depth and colour pass) and the toon renderer's frame, drawn with the level's toggles.
#pragma once

#include "core/Screen.h"

namespace vex { class LevelState; }

namespace vex::game {

class GameDirector;

class LevelScreen : public Screen {
public:
    // The most frame time physics and movement get in one frame; a longer frame is a pause.
    static constexpr float kMaxStepSeconds = 0.1f;

    // The director (none: the level draws nothing of its own) and the state must outlive the screen.
    LevelScreen(GameDirector* director, const LevelState& state);

    // The level starts or resumes: the director's resume.
    void enter() override;
    // Physics and the director's update get the frame time, at most kMaxStepSeconds; the director's
    // measureFrame the real one.
    void update(float seconds) override;
    void draw() override;
    void handleInput(int code, int action, int device) override;
    // The gamepad's B leaves the level as Esc does.
    void back() override;
    // During loading: the level's loose bodies brought to rest in the physics scene, then a level frame
    // with every model and shadow drawn and culling off, then one as the level draws, both shown nowhere,
    // so that this work and the drivers' building the variants of every program the level uses happen
    // now and not in the first level frame after Play.
    void rehearse();

private:
    void shadowStage();
    void sceneStage();

    GameDirector* director;
    const LevelState& state;
};

} // namespace vex::game
