// What a level frame does: update, the three render passes, input, loading and release.
#pragma once

namespace vex::game {

class GameDirector {
public:
    virtual ~GameDirector() = default;
    virtual void init() = 0;
    virtual void update(float /*seconds*/) {}
    virtual void drawColorPass() = 0;
    virtual void drawDepthPass() = 0;
    virtual void drawShadowPass() = 0;
    virtual void cleanup() = 0;
    // device 1 keyboard (GLFW 2 key, press 1 / release 0), 2 mouse button, 3 wheel (code 0, action = position)
    virtual void handleInput(int /*code*/, int /*action*/, int /*device*/) {}
    // The first level frame after menu frames is coming (the level starts or resumes); before its update.
    virtual void resume() {}
};

} // namespace vex::game
