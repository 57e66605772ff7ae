#include "core/DefaultGameDirector.h"

#include "base/KeyCodes.h"
#include "base/LevelState.h"
#include "base/Log.h"
#include "core/GameManager.h"
#include "core/MenuGameDirector.h"
#include "loader/SceneLoader.h"
#include "physics/SGActor.h"
#include "physics/SGCollisionModel.h"
#include "platform/BindingCache.h"
#include "platform/Gamepad.h"
#include "platform/Input.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGFBO.h"
#include "scenegraph/SGPointLight.h"
#include "scenegraph/SGSkybox.h"
#include "scenegraph/TextureLoader.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace vex::game {

using scenegraph::SGActor;
using scenegraph::SGCollisionModel;
using scenegraph::SGFBO;
using scenegraph::SGSkybox;
using settings::SettingsManager;

namespace {

// The level state keeps the sampling byte in the texture loader's encoding.
using loader::TextureLoader;
static_assert(LevelState::kMipmapsOff == TextureLoader::kMipmapsOff &&
              LevelState::kMipmapsNearest == TextureLoader::kMipmapsNearest &&
              LevelState::kMipmapsLinear == TextureLoader::kMipmapsLinear &&
              LevelState::kLinearFilter == TextureLoader::kLinearFilter);

constexpr float kHalfViewAngle = 0.52359837f;
constexpr float kNear = 0.01f;
constexpr float kFar = 1000.0f;
constexpr float kDegreesToRadians = 0.017453293f;

} // namespace

DefaultGameDirector::DefaultGameDirector(LevelState& state)
    : state(state), functionKeys(state, *this), placeCursor(platform::setMousePos) {}

void DefaultGameDirector::init() {
    SettingsManager& settings = SettingsManager::instance();
    width = settings.getInt("width");
    height = settings.getInt("height");
    camera = loader::SceneLoader::load("level1");
    if (!camera) fatal(kExitFatal, LogLevel::Emergency, "There's something wrong with the scene file!\n");
    // The loose bodies' hulls are worked out on other cores while init uploads the level's models.
    if (scenegraph::SGObject* level = camera->getChild()) SGCollisionModel::precook(level);
    camera->init();
    SGActor::instance().init();
    SGSkybox::instance().init();
    hud.init(camera, width, height);
    mouseSign = settings.getInt("invert mouse") != 0 ? 1 : -1;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    camera->setViewVolume(kHalfViewAngle, kNear, kFar, aspect);
    camera->setProjection(glm::perspective(60.0f * kDegreesToRadians, aspect, kNear, kFar));
    sound::SoundManager::instance().play("background", true);
}

void DefaultGameDirector::resume() {
    // The menu leaves the cursor high up, which would aim the camera at the sky. The look input counts
    // pixels from the centre (a hundredth each), so the offset depends on the creature's size and not on
    // the window's.
    platform::getMousePos(menuCursorX, menuCursorY);
    const float look = SGActor::lookAhead(SGActor::instance().size);
    const int below = static_cast<int>(std::lround(look * 100.0f * static_cast<float>(mouseSign)));
    placeCursor(width / 2, std::clamp(height / 2 + below, 0, height - 1));
}

void DefaultGameDirector::measureFrame(float seconds) {
    // A zero frame time (two frames within one timer tick) keeps the last rate instead of dividing by it.
    if (state.showFPS && seconds > 0.0f) fps = static_cast<int>(1.0f / seconds);
}

void DefaultGameDirector::update(float seconds) {
    SGActor& actor = SGActor::instance();
    int x = 0, y = 0;
    platform::getMousePos(x, y);
    int offsetY = y - height / 2;
    // A deflected right stick aims as the cursor would at the same share of the half height.
    if (std::optional<float> stick = platform::Gamepad::instance().lookY())
        offsetY = static_cast<int>(*stick * static_cast<float>(height / 2));
    actor.lookX = static_cast<float>(x - width / 2) / 100.0f;
    actor.lookY = static_cast<float>(mouseSign * offsetY) / 100.0f;

    const int* keys = SettingsManager::instance().keys;
    if (platform::isKeyDown(keys[SettingsManager::Forward])) actor.move(seconds * 0.5f);
    if (platform::isKeyDown(keys[SettingsManager::Backward])) actor.move(seconds * -0.5f);
    if (platform::isKeyDown(keys[SettingsManager::TurnLeft])) actor.turn(seconds * 60.0f);
    if (platform::isKeyDown(keys[SettingsManager::TurnRight])) actor.turn(seconds * -60.0f);
    if (platform::isKeyDown(keys[SettingsManager::Up])) logInfo("Up\n");
    if (platform::isKeyDown(keys[SettingsManager::Down])) logInfo("Down\n");

    camera->update(seconds);
    actor.update(seconds);
    followCreatureWithSky();
    hud.update(seconds);
}

void DefaultGameDirector::followCreatureWithSky() {
    const auto& body = SGActor::instance().getChildren();
    if (body.empty()) return; // a level without a creature: the sky stays where it is
    glm::vec4 position = *body.front()->getWorldTransformation() * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    SGSkybox& sky = SGSkybox::instance();
    sky.setParentTransformation(glm::translate(glm::mat4(1.0f), glm::vec3(position)));
    sky.updateTransformation();
}

void DefaultGameDirector::drawDepthPass() {
    camera->draw(0);
    SGActor::instance().draw(0);
}

void DefaultGameDirector::drawColorPass() {
    camera->draw(1);
    SGActor::instance().draw(1);
    SGSkybox::instance().draw(1);
    SGFBO& renderer = SGFBO::instance();
    if (state.showFPS) renderer.addText(std::to_string(fps) + " FPS", 1.6f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 50.0f);
    renderer.addText(std::to_string(state.eatablesLeft), 1.7f, 0.31f, 0.0f, 1.0f, 0.0f, 0.0f,
                     20.0f);
    hud.draw(state);
}

void DefaultGameDirector::drawShadowPass() {
    GameManager& game = GameManager::instance();
    game.useProgram(game.shadowmapProgram);
    if (game.shadowmapProgram != 0) scenegraph::SGPointLight::setLightTransformationAll(game.shadowmapProgram);
    // The shadow pass asks what the camera sees this frame, before the depth pass would update the view.
    camera->updateMatrices();
    shadowPass.collect();
    camera->drawGeometry();
    SGActor::instance().drawGeometry();
    shadowPass.draw();
}

void DefaultGameDirector::cleanup() {
    sound::SoundManager::instance().stop("background");
    camera->cleanup();
}

void DefaultGameDirector::handleInput(int code, int action, int device) {
    switch (device) {
    case keys::Keyboard:
        if (action == keys::Press) functionKeys.press(code, SettingsManager::instance().keys);
        break;
    case keys::MouseButton:
        switch (code) {
        case keys::MouseLeft: logInfo("Left mouse...\n"); break;
        case keys::MouseRight: logInfo("Right mouse...\n"); break;
        case keys::MouseMiddle: logInfo("Middle mouse...\n"); break;
        default: logInfo("Mouse %d...\n", code);
        }
        if (action == keys::Press) logInfo("Mouse pressed...\n");
        else if (action == keys::Release) logInfo("Mouse released...\n");
        break;
    case keys::MouseWheel: logInfo("Scroll %d...\n", action); break;
    default: break;
    }
}

void DefaultGameDirector::addMessage(const std::string& text, float lifetime, const float (&colour)[3],
                                     float divisor) {
    SGFBO::instance().addMessage(text, lifetime, colour[0], colour[1], colour[2], divisor);
}

void DefaultGameDirector::setSampling(unsigned char sampling) { TextureLoader::instance().setSampling(sampling); }

void DefaultGameDirector::setBlending(bool on) { platform::BindingCache::instance().setEnabled(GL_BLEND, on); }

void DefaultGameDirector::showWin() { MenuGameDirector::instance().showWin(); }

// Back over the item that started the level, so the menu's hover keeps it selected.
void DefaultGameDirector::leaveLevel() { placeCursor(menuCursorX, menuCursorY); }

} // namespace vex::game
