#include "core/DefaultGameDirector.h"

#include "base/KeyCodes.h"
#include "base/LevelState.h"
#include "base/Log.h"
#include "core/GameManager.h"
#include "core/MenuGameDirector.h"
#include "loader/SceneLoader.h"
#include "physics/CollisionBody.h"
#include "physics/MouseLook.h"
#include "physics/SGActor.h"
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
#include <optional>
#include <string>

namespace vex::game {

using scenegraph::MouseLook;
using scenegraph::SGActor;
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
    if (scenegraph::SGObject* level = camera->getChild()) scenegraph::CollisionBody::precook(level);
    camera->init();
    SGActor::instance().init();
    SGSkybox::instance().init();
    hud.init(camera, width, height);
    mouseSign = settings.getInt("invert mouse") != 0 ? 1 : -1;
    cursorHidden = settings.getInt("show mouse") == 0;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    camera->setViewVolume(kHalfViewAngle, kNear, kFar, aspect);
    camera->setProjection(glm::perspective(60.0f * kDegreesToRadians, aspect, kNear, kFar));
    MenuGameDirector::applyVolumes();
    sound::SoundManager::instance().play("background", true);
}

void DefaultGameDirector::resume() {
    // Esc puts the cursor back where the menu's last frame saw it, so that its hover keeps Play selected;
    // asking the window instead would be a round trip to the display.
    if (!MenuGameDirector::instance().lastCursor(menuCursorX, menuCursorY))
        platform::getMousePos(menuCursorX, menuCursorY);
    // The menu leaves the cursor high up, which would aim the camera at the sky. The look input counts
    // pixels from the centre, so the offset depends on the creature's size and the sensitivity and not on
    // the window's size.
    const float look = SGActor::lookAhead(SGActor::instance().size);
    const int below = MouseLook::offset(look * static_cast<float>(mouseSign),
                                        SettingsManager::instance().getInt(SettingsManager::kMouseSensitivity));
    placedCursor = glm::ivec2(width / 2, std::clamp(height / 2 + below, 0, height - 1));
    placeCursor(placedCursor->x, placedCursor->y);
}

void DefaultGameDirector::measureFrame(float seconds) {
    // A zero frame time (two frames within one timer tick) keeps the last rate instead of dividing by it.
    if (state.showFPS && seconds > 0.0f) fps = static_cast<int>(1.0f / seconds);
}

void DefaultGameDirector::update(float seconds) {
    SGActor& actor = SGActor::instance();
    int x = 0, y = 0;
    // Just placed, the cursor is where resume put it: asking the window would be a round trip to the
    // display, which first has to move the pointer.
    if (placedCursor) {
        x = placedCursor->x;
        y = placedCursor->y;
        placedCursor.reset();
    } else {
        platform::getMousePos(x, y);
    }
    // A hidden cursor has no edge of its own: it is put back on the window's, so that it turns the camera
    // back at once when the mouse does.
    if (cursorHidden && (x != MouseLook::held(x, width) || y != MouseLook::held(y, height)))
        placeCursor(MouseLook::held(x, width), MouseLook::held(y, height));
    int offsetY = MouseLook::heldOffset(y, height);
    // A deflected right stick aims as the cursor would at the same share of the half height.
    if (std::optional<float> stick = platform::Gamepad::instance().lookY())
        offsetY = static_cast<int>(*stick * static_cast<float>(height / 2));
    const int sensitivity = SettingsManager::instance().getInt(SettingsManager::kMouseSensitivity);
    actor.lookX = MouseLook::look(MouseLook::heldOffset(x, width), sensitivity);
    actor.lookY = MouseLook::look(mouseSign * offsetY, sensitivity);

    const int* keys = SettingsManager::instance().keys;
    scenegraph::HeldMoves held;
    held.forward = platform::isKeyDown(keys[SettingsManager::Forward]);
    held.backward = platform::isKeyDown(keys[SettingsManager::Backward]);
    held.left = platform::isKeyDown(keys[SettingsManager::TurnLeft]);
    held.right = platform::isKeyDown(keys[SettingsManager::TurnRight]);
    actor.drive(held, seconds);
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

scenegraph::DrawContext DefaultGameDirector::drawContext(scenegraph::RenderPass pass) const {
    const GameManager& game = GameManager::instance();
    return {.pass = pass, .outlineProgram = game.outlineProgram, .shadowmapProgram = game.shadowmapProgram,
            .options = state.draw};
}

void DefaultGameDirector::drawDepthPass() {
    const scenegraph::DrawContext context = drawContext(scenegraph::RenderPass::Depth);
    camera->draw(context);
    SGActor::instance().draw(context);
}

void DefaultGameDirector::drawColorPass() {
    const scenegraph::DrawContext context = drawContext(scenegraph::RenderPass::Color);
    camera->draw(context);
    SGActor::instance().draw(context);
    SGSkybox::instance().draw(context);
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
    // drawGeometry is the shadow pass whatever the context's pass; the casters gather in shadowPass.
    scenegraph::DrawContext context = drawContext(scenegraph::RenderPass::Depth);
    context.shadowCasters = &shadowPass;
    shadowPass.collect();
    camera->drawGeometry(context);
    context.movingCasters = true; // the creature and its tail
    SGActor::instance().drawGeometry(context);
    context.movingCasters = false;
    shadowPass.draw(context);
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
void DefaultGameDirector::leaveLevel() {
    placedCursor.reset();
    placeCursor(menuCursorX, menuCursorY);
}

} // namespace vex::game
