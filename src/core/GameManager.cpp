#include "core/GameManager.h"

#include "base/KeyCodes.h"
#include "base/Log.h"
#include "core/GameDirector.h"
#include "core/LevelScreen.h"
#include "core/MenuGameDirector.h"
#include "core/MenuScreen.h"
#include "core/Screen.h"
#include "core/ScreenSwitch.h"
#include "loader/MaterialLoader.h"
#include "loader/ModelLoader.h"
#include "physics/MealRule.h"
#include "physics/PhysicsManager.h"
#include "platform/BindingCache.h"
#include "platform/ContextWindow.h"
#include "platform/DisplayErrors.h"
#include "platform/Gamepad.h"
#include "platform/Input.h"
#include "scenegraph/BakedSky.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGFBO.h"
#include "scenegraph/SGPointLight.h"
#include "scenegraph/Screenshot.h"
#include "scenegraph/ShaderLoader.h"
#include "scenegraph/TextureLoader.h"
#include "scenegraph/WindowIcon.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <boost/thread/thread.hpp>

#include <algorithm>
#include <new>

namespace vex::game {

using scenegraph::SGFBO;
using settings::SettingsManager;

// The meal rule counts the meals in the level state and shows them through the effects, which request
// the menu for the win screen when the goal is touched after the last meal.
GameManager::GameManager() : mealEffects(level) { scenegraph::MealRule::instance().connect(level.eatablesLeft, &mealEffects); }

GameManager::~GameManager() {
    if (scenegraph::MealRule::exists()) scenegraph::MealRule::instance().disconnect(level.eatablesLeft);
}

void GameManager::setDirector(std::unique_ptr<GameDirector> newDirector) { director = std::move(newDirector); }

void GameManager::start() {
    logInfo("Starting gameloop...\n");
    initialized = false;
    running = true;
    gameThread = std::make_unique<boost::thread>([this] {
        // Running out of memory (a data file far beyond what the machine holds) ends the game with a line
        // instead of an abort.
        try {
            run();
        } catch (const std::bad_alloc&) {
            fatal(kExitFatal, LogLevel::Emergency, "Out of memory\n");
        }
    });
}

void GameManager::waitForEnd() {
    logInfo("Waiting for end...\n");
    if (gameThread && gameThread->joinable()) gameThread->join();
    logInfo("Ended...\n");
}

void GameManager::stop() {
    logInfo("Stopping...\n");
    running = false;
}

void GameManager::stopFromSignal() {
    logSignalSafe(LogLevel::Info, "Stopping...\n");
    running = false;
}

void GameManager::run() {
    logInfo("Initializing...\n");
    initGame();
    initialized = true;
    while (running) {
        frameUpdate();
        drawFrame();
        // The frame is shown: now the keys, the mouse and the window's events of this pass reach the game.
        platform::pollEvents();
    }
    logInfo("Wait for cleanup...\n");
    logInfo("Do cleanup...\n");
    cleanup();
}

void GameManager::frameUpdate() {
    Screen& screen = screens->select();
    float now = static_cast<float>(platform::time());
    float dt = now - lastTime;
    lastTime = now;
    SGFBO::instance().update(dt);
    pollGamepad();
    screen.update(dt);
}

void GameManager::drawFrame() { screens->current().draw(); }

void GameManager::initGame() {
    logInfo("Initializing game...\n");
    // The menu pictures and the overlay decode on worker threads while the window opens and the targets
    // are made; their loads below then only upload them.
    loader::TextureLoader& textures = loader::TextureLoader::instance();
    textures.prefetch2D(true, true, {"cake"}, "png");
    textures.prefetch2D(true, false, {"loadBG", "menuBG", "helpBG", "creditsBG", "winBG"}, "png");
    openWindow();
    glClearColor(0.0f, 0.0f, 1.0f, 0.0f);
    if (SettingsManager::instance().getInt("show mouse") == 0)
        glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    SGFBO& renderer = SGFBO::instance();
    renderer.initFrameBuffer();
    renderer.initShadowMap();
    renderer.initDepthBuffer();
    renderer.initText();
    renderer.initMenu();
    level.reset(); // the game starts in the menu
    MenuGameDirector& menu = MenuGameDirector::instance();
    menu.loadImages();
    menuScreen = std::make_unique<MenuScreen>(menu, [] { SGFBO::instance().presentMenu(); });
    levelScreen = std::make_unique<LevelScreen>(director.get(), level);
    screens = std::make_unique<ScreenSwitch>(*menuScreen, *levelScreen, level);
    PhysicsManager::instance().init();
    if (director) director->init();
    PhysicsManager::instance().closeCooking();
    glfwSetKeyCallback(window, onKey);
    glfwSetMouseButtonCallback(window, onMouseButton);
    glfwSetScrollCallback(window, onScroll);
    platform::Gamepad::instance().init();
    loader::ShaderLoader& shaders = loader::ShaderLoader::instance();
    shadowmapProgram = shaders.getProgram("shadowmapShader", "shadowmapShader", "");
    outlineProgram = shaders.getProgram("outlineShader", "outlineShader", "");
    scenegraph::SGCamera::instance().registerProgram(outlineProgram);
    for (scenegraph::SGPointLight* light : scenegraph::SGPointLight::registry()) {
        light->addProgram(shadowmapProgram);
        light->updateTransformation();
    }
    if (director) levelScreen->rehearse();
    MenuGameDirector::instance().showMenu();
}

namespace {
// The side that the minimum limits of OpenGL 3.0 (texture and renderbuffer size) guarantee.
constexpr int kSideAlwaysTaken = 1024;
} // namespace

void GameManager::openWindow() {
    glfwSetErrorCallback(onGlfwError);
    if (glfwInit() != GLFW_TRUE) fatal(kExitFatal, LogLevel::Emergency, "GLFW couldn't be initialized\n");
    const SettingsManager& settings = SettingsManager::instance();
    const int width = settings.getInt("width");
    const int height = settings.getInt("height");
    if (width < 1 || height < 1) {
        logError("Window size %dx%d has a side below 1 pixel\n", width, height);
        fatal(kExitFatal, LogLevel::Emergency, "Couldn't open window\n");
    }
    GLFWmonitor* monitor = settings.getInt("fullscreen") != 0 ? glfwGetPrimaryMonitor() : nullptr;
    // The window and the frame-buffer targets made at its size must fit what the GL implementation takes:
    // beyond that the driver or the X server fails in ways the game cannot report, already when the
    // context clears its new window. Every implementation takes 1024 pixels a side, so a larger window
    // opens hidden at that size, asks its own context for the limits, and only then takes its size.
    const int opened = std::min(width, kSideAlwaysTaken), openedHeight = std::min(height, kSideAlwaysTaken);
    window = platform::ContextWindow::open(opened, openedHeight, "Grumbit 3D", monitor, false);
    if (!window) fatal(kExitFatal, LogLevel::Emergency, "Couldn't open window\n");
    platform::DisplayErrors::install();
    glfwMakeContextCurrent(window);
    const int largest = platform::ContextWindow::largestSide();
    if (width > largest || height > largest) {
        logError("Window size %dx%d is outside 1 to %d pixels\n", width, height, largest);
        fatal(kExitFatal, LogLevel::Emergency, "Couldn't open window\n");
    }
    if (opened != width || openedHeight != height) glfwSetWindowSize(window, width, height);
    scenegraph::WindowIcon::apply(window, iconFolder);
    glfwShowWindow(window);
    glfwSetWindowSizeCallback(window, onWindowSize);
    glfwSetWindowCloseCallback(window, onWindowClose);

    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) fatal(kExitFatal, LogLevel::Emergency, "GLEW couldn't be initialized\n");
    // glewInit may leave an error behind on some drivers; it is not ours.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The context's own version: with glewExperimental, GLEW reports a version as supported whenever the
    // driver exports its entry points, which Mesa does for every version it knows.
    const int major = glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MAJOR);
    const int minor = glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MINOR);
    if (major > 3 || (major == 3 && minor >= 3))
        logInfo("Opengl 3.3 supported\n");
    else if (major == 3)
        logInfo("Opengl 3.0 supported, not sure if it works\n");
    else
        fatal(kExitFatal, LogLevel::Emergency, "Now we have an opengl problem!\n");

    platform::BindingCache& state = platform::BindingCache::instance();
    state.enable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    state.enable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    state.enable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    SGFBO::instance().loadEntryPoints();
}

void GameManager::cleanup() {
    logInfo("Cleanup...\n");
    PhysicsManager::instance().shutdown();
    if (director) director->cleanup();
    loader::ModelLoader::instance().deleteModels();
    loader::ShaderLoader::instance().releaseAll();
    loader::TextureLoader::instance().deleteAll();
    scenegraph::BakedSky::instance().release();
    loader::MaterialLoader::instance().deleteMaterials();
    SGFBO::instance().release();
    if (window) {
        glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
        glfwDestroyWindow(window);
        window = nullptr;
    }
    glfwTerminate();
    sound::SoundManager::cleanup();
}

// Whatever GLFW refuses says why, before the game's own line on what it could not do.
void GameManager::onGlfwError(int code, const char* description) {
    logError("GLFW error 0x%08X: %s\n", static_cast<unsigned>(code), description);
}

// The window keeps the configured size: a resize from outside is undone.
void GameManager::onWindowSize(GLFWwindow* window, int, int) {
    const SettingsManager& settings = SettingsManager::instance();
    glfwSetWindowSize(window, settings.getInt("width"), settings.getInt("height"));
}

// The loop ends after this pass; clean-up closes the window, GLFW must not.
void GameManager::onWindowClose(GLFWwindow* window) {
    instance().stop();
    glfwSetWindowShouldClose(window, GLFW_FALSE);
}

void GameManager::pollGamepad() {
    const int* bound = SettingsManager::instance().keys;
    const platform::GamepadControls controls{bound[SettingsManager::Forward], bound[SettingsManager::Backward],
                                             bound[SettingsManager::TurnLeft], bound[SettingsManager::TurnRight],
                                             bound[SettingsManager::Jump]};
    for (const platform::Gamepad::KeyEvent& event : platform::Gamepad::instance().poll(controls))
        screens->gamepadKey(event.code, event.action);
}

void GameManager::onKey(GLFWwindow*, int key, int, int action, int) {
    if (instance().screens->windowKey(key, action)) scenegraph::Screenshot::instance().request();
}

void GameManager::onMouseButton(GLFWwindow*, int button, int action, int) {
    instance().screens->current().handleInput(button, action, keys::MouseButton);
}

// The menu screen ignores the wheel.
void GameManager::onScroll(GLFWwindow*, double, double yOffset) {
    GameManager& manager = instance();
    manager.wheelPosition += yOffset;
    manager.screens->current().handleInput(0, static_cast<int>(manager.wheelPosition), keys::MouseWheel);
}

} // namespace vex::game
