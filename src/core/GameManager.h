// The spine of the game: window, game thread, frame loop, the screen each pass runs (menu or level), input
// dispatch to that screen, and the level state of the game.
#pragma once

#include "base/GameState.h"
#include "base/LevelState.h"
#include "base/Singleton.h"
#include "core/MealEffects.h"
#include "platform/BindingCache.h"

#include <atomic>
#include <filesystem>
#include <memory>

namespace boost { class thread; }
struct GLFWwindow;

namespace vex::game {

class GameDirector;
class LevelScreen;
class MenuScreen;
class ScreenSwitch;

class GameManager : public GameState, public Singleton<GameManager> {
public:
    virtual ~GameManager();

    // Main thread: starts the game thread and returns at once; waitForEnd joins it.
    void start();
    void waitForEnd();
    // Any context: asks the loop to end after the current pass.
    void stop();
    // The same from a signal handler: only async-signal-safe calls (a raw write, the atomic flag).
    void stopFromSignal();

    // The level director; set before the game starts.
    void setDirector(std::unique_ptr<GameDirector> newDirector);
    GameDirector* getDirector() const { return director.get(); }
    // The folder of the desktop icons (NxN/apps/grumbit.png) that the window shows; set before start.
    void setIconFolder(std::filesystem::path folder) { iconFolder = std::move(folder); }

    // Binding caches: make the GL call only when the value differs from the cached one (the one
    // BindingCache, which keeps the other bindings as well).
    void useProgram(unsigned int program) { bindings.useProgram(program); }
    void bindArrayBuffer(unsigned int buffer) { bindings.bindArrayBuffer(buffer); }
    void bindElementBuffer(unsigned int buffer) { bindings.bindElementBuffer(buffer); }

    // The meals still to eat, the switch to the menu and the function keys' toggles: handed to the level
    // director and the eating rule, set back to the start of a game by initGame.
    LevelState& levelState() { return level; }

    // From GameState: shadowmapProgram, outlineProgram.
    float lastTime = 0.0f;
    bool initialized = false;
    std::atomic<bool> running{false};
    platform::BindingCache& bindings = platform::BindingCache::instance();
    // The cache's view of what is bound; changed only through the cache.
    const unsigned int& currentProgram = bindings.program;
    const unsigned int& currentArrayBuffer = bindings.arrayBuffer;
    const unsigned int& currentElementBuffer = bindings.elementBuffer;

    // The steps of the game thread, on the thread that is to own the context: run() calls them, and the
    // frame benchmark drives them itself to time each pass.
    void initGame();
    // Picks the screen of this pass (the menu while the level state asks for it), then the frame time,
    // the texts' ages, the gamepad and the screen's update.
    void frameUpdate();
    // The screen's frame, ending with the buffer swap.
    void drawFrame();
    void cleanup();

private:
    friend class Singleton<GameManager>;
    GameManager();

    void run();
    void openWindow();
    void pollGamepad();

    static void onGlfwError(int code, const char* description);
    static void onWindowSize(GLFWwindow* window, int width, int height);
    static void onWindowClose(GLFWwindow* window);
    static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void onMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void onScroll(GLFWwindow* window, double xOffset, double yOffset);

    std::unique_ptr<boost::thread> gameThread;
    std::unique_ptr<GameDirector> director;
    LevelState level;
    MealEffects mealEffects;
    std::unique_ptr<MenuScreen> menuScreen;
    std::unique_ptr<LevelScreen> levelScreen;
    std::unique_ptr<ScreenSwitch> screens;
    GLFWwindow* window = nullptr;
    std::filesystem::path iconFolder = "icons/hicolor";
    // GLFW 2's wheel position: the running sum of the vertical scroll offsets.
    double wheelPosition = 0.0;
};

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler clears running");

} // namespace vex::game
