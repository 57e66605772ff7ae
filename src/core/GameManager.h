// The spine of the game: window, game thread, frame loop, input dispatch and the state many parts share.
#pragma once

#include "base/GameState.h"
#include "scenegraph/BindingCache.h"

#include <atomic>
#include <memory>

namespace boost { class thread; }
struct GLFWwindow;

namespace vex::game {

class GameDirector;

class GameManager : public GameState, public scenegraph::BindingCache {
public:
    static GameManager& instance();
    virtual ~GameManager();

    // Main thread: starts the game thread and returns at once; waitForEnd joins it.
    void start();
    void waitForEnd();
    // Any context: asks the loop to end after the current pass.
    void stop();
    // The same from a signal handler: only async-signal-safe calls (a raw write, the atomic flag).
    void stopFromSignal();

    void setDirector(std::unique_ptr<GameDirector> newDirector);
    GameDirector* getDirector() const { return director.get(); }

    // From GameState: eatablesLeft, menuRequested, frustumCulling, useVBO, shadowmapProgram, outlineProgram.
    // From BindingCache: useProgram, bindArrayBuffer, bindElementBuffer and their current values.
    float lastTime = 0.0f;
    bool initialized = false;
    std::atomic<bool> running{false};
    bool inMenu = true;

private:
    GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // Game thread: initialisation, the frame loop, clean-up.
    void run();
    void initGame();
    void openWindow();
    void frameUpdate();
    void shadowStage();
    void sceneStage();
    void cleanup();

    static void onWindowSize(GLFWwindow* window, int width, int height);
    static void onWindowClose(GLFWwindow* window);
    static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void onMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void onScroll(GLFWwindow* window, double xOffset, double yOffset);

    std::unique_ptr<boost::thread> gameThread;
    std::unique_ptr<GameDirector> director;
    GLFWwindow* window = nullptr;
    // GLFW 2's wheel position: the running sum of the vertical scroll offsets.
    double wheelPosition = 0.0;
};

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler clears running");

} // namespace vex::game
