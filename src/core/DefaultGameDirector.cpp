#include "core/DefaultGameDirector.h"

#include "base/KeyCodes.h"
#include "base/Log.h"
#include "core/GameManager.h"
#include "core/MenuGameDirector.h"
#include "loader/SceneLoader.h"
#include "physics/MouseLook.h"
#include "physics/SGActor.h"
#include "physics/SGCollisionModel.h"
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
using scenegraph::SGCollisionModel;
using scenegraph::SGFBO;
using scenegraph::SGSkybox;
using settings::SettingsManager;

namespace {

// Rendering switches of the function keys; they outlive any one frame. Filter and mipmap mode are the
// two parts of the texture loader's sampling byte.
using loader::TextureLoader;
unsigned char filterBit = TextureLoader::kLinearFilter;
unsigned char mipmapMode = TextureLoader::kMipmapsLinear;
bool transparency = true; // blending is on when the window opens

constexpr float kHalfViewAngle = 0.52359837f;
constexpr float kNear = 0.01f;
constexpr float kFar = 1000.0f;
constexpr float kDegreesToRadians = 0.017453293f;

const char* onOff(bool on) { return on ? "on" : "off"; }

void message(const std::string& text, float r, float g, float b) {
    SGFBO::instance().addMessage(text, 2.0f, r, g, b, 50.0f);
}

} // namespace

DefaultGameDirector::DefaultGameDirector() : placeCursor(platform::setMousePos) {}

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
    mouseSign = settings.getInt("invert mouse") != 0 ? 1 : -1;
    cursorHidden = settings.getInt("show mouse") == 0;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    camera->setViewVolume(kHalfViewAngle, kNear, kFar, aspect);
    camera->setProjection(glm::perspective(60.0f * kDegreesToRadians, aspect, kNear, kFar));
    MenuGameDirector::applyVolumes();
    sound::SoundManager::instance().play("background", true);
}

void DefaultGameDirector::resume() {
    // The menu leaves the cursor high up, which would aim the camera at the sky. The look input counts
    // pixels from the centre, so the offset depends on the creature's size and the sensitivity and not on
    // the window's size.
    platform::getMousePos(menuCursorX, menuCursorY);
    const float look = SGActor::lookAhead(SGActor::instance().size);
    const int below = MouseLook::offset(look * static_cast<float>(mouseSign),
                                        SettingsManager::instance().getInt(SettingsManager::kMouseSensitivity));
    placeCursor(width / 2, std::clamp(height / 2 + below, 0, height - 1));
}

void DefaultGameDirector::update(float seconds) {
    // A zero frame time (two frames within one timer tick) keeps the last rate instead of dividing by it.
    if (showFPS && seconds > 0.0f) fps = static_cast<int>(1.0f / seconds);

    SGActor& actor = SGActor::instance();
    int x = 0, y = 0;
    platform::getMousePos(x, y);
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
    if (platform::isKeyDown(keys[SettingsManager::Forward])) actor.move(seconds * 0.5f);
    if (platform::isKeyDown(keys[SettingsManager::Backward])) actor.move(seconds * -0.5f);
    if (platform::isKeyDown(keys[SettingsManager::TurnLeft])) actor.turn(seconds * 60.0f);
    if (platform::isKeyDown(keys[SettingsManager::TurnRight])) actor.turn(seconds * -60.0f);
    if (platform::isKeyDown(keys[SettingsManager::Up])) logInfo("Up\n");
    if (platform::isKeyDown(keys[SettingsManager::Down])) logInfo("Down\n");

    camera->update(seconds);
    actor.update(seconds);
    followCreatureWithSky();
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
    if (showFPS) renderer.addText(std::to_string(fps) + " FPS", 1.6f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 50.0f);
    renderer.addText(std::to_string(GameManager::instance().eatablesLeft), 1.7f, 0.31f, 0.0f, 1.0f, 0.0f, 0.0f,
                     20.0f);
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
        if (action == keys::Press) handleKey(code);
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

void DefaultGameDirector::handleKey(int key) {
    GameManager& game = GameManager::instance();
    const int* controls = SettingsManager::instance().keys;
    // Esc first, then the configurable keys, so a control bound to a function key hides that function.
    if (key == keys::Esc) {
        logInfo("Esc pressed...\n");
        game.menuRequested = true;
        // Back over the item that started the level, so the menu's hover keeps it selected.
        placeCursor(menuCursorX, menuCursorY);
    } else if (key == controls[SettingsManager::Fire]) {
        logInfo("Fire\n");
    } else if (key == controls[SettingsManager::Jump]) {
        logInfo("Jump\n");
    } else if (key == controls[SettingsManager::Spectate]) {
        logInfo("Spectate\n");
    } else if (key == keys::F1) {
        logInfo("Help\n");
        for (const char* line : {"F2: FPS", "F3: Wireframe", "F4: Texture sampling", "F5: Mipmaps",
                                 "F6: VBO vs Vertex Arrays", "F8: Frustum culling", "F9: Transparency"})
            SGFBO::instance().addMessage(line, 5.0f, 1.0f, 1.0f, 1.0f, 50.0f);
    } else if (key == keys::F2) {
        logInfo("Show FPS\n");
        showFPS = !showFPS;
    } else if (key == keys::F3) {
        logInfo("Wireframe\n");
        bool& wireframe = SGFBO::instance().wireframe;
        wireframe = !wireframe;
        message(std::string("Wireframe: ") + onOff(wireframe), 1.0f, 1.0f, 0.0f);
    } else if (key == keys::F4) {
        filterBit ^= TextureLoader::kLinearFilter;
        mipmapMode = TextureLoader::kMipmapsOff;
        bool linear = filterBit != 0;
        logInfo("Mipmaps off\n");
        logInfo(linear ? "Texture sampling linear\n" : "Texture sampling nearest\n");
        TextureLoader::instance().setSampling(filterBit);
        message(linear ? "Texture: linear" : "Texture: nearest", 0.0f, 1.0f, 1.0f);
    } else if (key == keys::F5) {
        mipmapMode = static_cast<unsigned char>((mipmapMode + 1) % (TextureLoader::kMipmapsLinear + 1));
        static const char* const kLogLines[] = {"Mipmaps off\n", "Mipmaps nearest\n", "Mipmaps linear\n"};
        logInfo("%s", kLogLines[mipmapMode]);
        TextureLoader::instance().setSampling(static_cast<unsigned char>(mipmapMode | filterBit));
        const char* text = mipmapMode == TextureLoader::kMipmapsNearest  ? "MM: nearest"
                           : mipmapMode == TextureLoader::kMipmapsLinear ? "MM: linear"
                           : filterBit != 0  ? "MM: off T: linear"
                                             : "MM: off T: nearest";
        message(text, 1.0f, 0.0f, 1.0f);
    } else if (key == keys::F6) {
        logInfo("VBO vs Vertex array\n");
        game.useVBO = !game.useVBO;
        message(std::string("VBO: ") + onOff(game.useVBO), 0.0f, 0.0f, 1.0f);
    } else if (key == keys::F7) {
        game.menuRequested = true;
        MenuGameDirector::instance().showWin();
    } else if (key == keys::F8) {
        logInfo("Frustum culling\n");
        game.frustumCulling = !game.frustumCulling;
        message(std::string("Frustum culling: ") + onOff(game.frustumCulling), 0.0f, 0.0f, 1.0f);
    } else if (key == keys::F9) {
        logInfo("Transparency\n");
        transparency = !transparency;
        if (transparency) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        message(std::string("Transparency: ") + onOff(transparency), 0.0f, 1.0f, 0.0f);
    }
}

} // namespace vex::game
