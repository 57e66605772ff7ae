// What a level frame does: update, the three render passes, input, loading and release.
#pragma once

namespace vex::game {

class GameDirector {
public:
    virtual ~GameDirector() = default;
    virtual void init() = 0;
    // The time the world moves on this frame: the frame time, at most LevelScreen::kMaxStepSeconds.
    virtual void update(float /*seconds*/) {}
    // The real time since the previous frame, before update (what a frame-rate display shows).
    virtual void measureFrame(float /*seconds*/) {}
    virtual void drawColorPass() = 0;
    virtual void drawDepthPass() = 0;
    virtual void drawShadowPass() = 0;
    virtual void cleanup() = 0;
    // From keys::Keyboard (GLFW 2 key code, keys::Press or keys::Release), keys::MouseButton (button
    // number) or keys::MouseWheel (code 0, action the wheel position).
    virtual void handleInput(int /*code*/, int /*action*/, int /*device*/) {}
    // The first level frame after menu frames is coming (the level starts or resumes); before its update.
    virtual void resume() {}
    // While on, the shadow pass draws every caster over the whole map, whatever the camera sees (the
    // loading frame that builds the drivers' shader variants).
    virtual void drawAllShadows(bool /*on*/) {}
};

} // namespace vex::game
