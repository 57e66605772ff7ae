#include "core/LevelScreen.h"

#include "base/KeyCodes.h"
#include "base/LevelState.h"
#include "core/GameDirector.h"
#include "physics/PhysicsManager.h"
#include "scenegraph/SGFBO.h"

#include <algorithm>

namespace vex::game {

using scenegraph::SGFBO;

LevelScreen::LevelScreen(GameDirector* director, const LevelState& state) : director(director), state(state) {}

void LevelScreen::enter() {
    if (director) director->resume();
}

void LevelScreen::update(float seconds) {
    // A long pause (a stopped process, a debugger, a suspended machine) must not move the world by its
    // whole length in one step: the creature would cross the meadow and eat on the way.
    const float stepped = std::min(seconds, kMaxStepSeconds);
    PhysicsManager::instance().step(stepped);
    if (director) {
        director->measureFrame(seconds);
        director->update(stepped);
    }
}

void LevelScreen::draw() {
    SGFBO& renderer = SGFBO::instance();
    renderer.setOptions(state.draw); // the toggles the keys set since the last frame
    shadowStage();
    sceneStage();
    renderer.presentFrame();
}

void LevelScreen::rehearse() {
    PhysicsManager::instance().settleBodies();
    SGFBO& renderer = SGFBO::instance();
    // Every model and every caster first, then a frame as the level draws it (culled, the shadows
    // scissored to what the camera sees): each kind of draw builds variants of its own.
    DrawOptions everything = state.draw;
    everything.frustumCulling = false;
    renderer.setOptions(everything);
    if (director) director->drawAllShadows(true);
    shadowStage();
    sceneStage();
    renderer.presentFrame(false);
    if (director) director->drawAllShadows(false);
    renderer.setOptions(state.draw);
    shadowStage();
    sceneStage();
    renderer.presentFrame(false);
}

void LevelScreen::shadowStage() {
    SGFBO& renderer = SGFBO::instance();
    renderer.beginShadowPass();
    if (director) director->drawShadowPass();
    renderer.endShadowPass();
}

void LevelScreen::sceneStage() {
    SGFBO& renderer = SGFBO::instance();
    renderer.beginDepthPass();
    if (director) director->drawDepthPass();
    renderer.endDepthPass();
    renderer.beginColorPass();
    if (director) director->drawColorPass();
    renderer.endColorPass();
}

void LevelScreen::handleInput(int code, int action, int device) {
    if (director) director->handleInput(code, action, device);
}

void LevelScreen::back() { handleInput(keys::Esc, keys::Press, keys::Keyboard); }

} // namespace vex::game
