// The spine of the game: window, game thread, frame loop, input dispatch and the state many parts share.
#pragma once

#include <atomic>
#include <memory>

namespace boost { class thread; }
struct GLFWwindow;

namespace vex::game {

class GameDirector;

class GameManager {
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

    // Binding caches: make the GL call only when the value differs from the cached one.
    void useProgram(unsigned int program);
    void bindArrayBuffer(unsigned int buffer);
    void bindElementBuffer(unsigned int buffer);

    int eatablesLeft = 30;
    float lastTime = 0.0f;
    bool initialized = false;
    std::atomic<bool> running{false};
    bool inMenu = true;
    bool menuRequested = true;
    bool frustumCulling = true;
    bool useVBO = true;
    unsigned int currentProgram = 0;
    unsigned int currentArrayBuffer = 0;
    unsigned int currentElementBuffer = 0;
    unsigned int shadowmapProgram = 0;
    unsigned int outlineProgram = 0;

private:
    GameManager() = default;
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
    // Key presses and releases, from the keyboard or the gamepad, to the menu or the level director.
    void dispatchKey(int code, int action);
    void pollGamepad();
    bool capturingKeys() const;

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
