// Frame cost of the real level1 against the same passes drawing nothing, and, with --variant floor,
// against the floor of this pipeline: the same level drawn by the same passes with trivial shaders.
// Per-pass median milliseconds, frames a second and their ratios, with the creature standing and walking;
// with --walk-seconds, also a long walk as a player takes it, with the spread of its frame times.
// Run by hand from the build tree: bench/FrameBench --help lists the options.
// Each pass also gets the CPU time all threads spent on it, which a busy machine stretches less than the
// wall-clock time. The present pass is also timed step by step: mipmap regeneration (after the window
// clear), toon quad, texts, overlay and swap. The game thread's heap allocations are counted per frame.
// The floor runs in a second process on the same display, from a copy of the staged game whose material,
// toon and overlay shaders are replaced by trivial ones; the two processes take turns round by round, so
// the load of a busy machine falls on both alike.
// llvmpipe takes its thread count from LP_NUM_THREADS (all cores when unset). Without DISPLAY the
// benchmark starts an Xvfb of its own and stops it at the end.
#include "OwnDisplay.h"
#include "core/DefaultGameDirector.h"
#include "core/GameManager.h"
#include "core/LevelScreen.h"
#include "physics/SGActor.h"
#include "platform/BindingCache.h"
#include "scenegraph/SGFBO.h"
#include "settings/SettingsManager.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <set>
#include <string>
#include <vector>

using vex::game::GameManager;
using vex::platform::BindingCache;
using vex::scenegraph::SGFBO;
namespace fs = std::filesystem;

// Heap allocations made on the game thread, the thread that sets this flag. GCC takes the malloc and the
// free of these replacements, once inlined, for a mismatched pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
thread_local bool countAllocations = false;
long allocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (countAllocations) ++allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    "usage: FrameBench [--width N] [--height N] [--frames N] [--rounds N] [--variant level|floor] [--shot FILE.png]\n"
    "                  [--walk-seconds [S]]\n"
    "  --width, --height  window size in pixels (1024 x 768)\n"
    "  --frames N         frames per case and round, timed unfenced and again fenced per pass (150)\n"
    "  --rounds N         rounds; each round runs every case once, in turn (2)\n"
    "  --variant floor    also run the floor: the level drawn by the same passes with trivial shaders\n"
    "                     (material shaders writing Kd, no shadow lookup, the toon pass a plain copy, the\n"
    "                     overlay empty), from a copy of the staged game, and print level / floor\n"
    "  --shot FILE.png    save the standing view, after the same settling frames the cases start from\n"
    "  --walk-seconds [S] after the cases, walk for S seconds (60 when no number follows) at the forward\n"
    "                     key's speed, turning gently, every frame as the game runs it, and print the\n"
    "                     median and 99th percentile frame times and their ratio, and the 99th\n"
    "                     percentile of each frame over the median of the frames within half a second\n"
    "  --help             print this and exit\n"
    "The creature settles for 60 frames first; the standing cases start from there whatever the counts.\n";

struct Options {
    int width = 1024, height = 768, frames = 150, rounds = 2;
    bool floor = false;
    std::string shot;
    double walkSeconds = 0; // no long walk
};

[[noreturn]] void usageError(const char* message) {
    std::fprintf(stderr, "FrameBench: %s\n%s", message, kUsage);
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            std::printf("%s", kUsage);
            std::exit(0);
        }
        if (name == "--walk-seconds") {
            char* end = nullptr;
            const double seconds = i + 1 < argc ? std::strtod(argv[i + 1], &end) : 0;
            const bool given = end != nullptr && end != argv[i + 1] && *end == '\0';
            if (given && !(seconds > 0)) usageError("the walk's seconds must be positive");
            options.walkSeconds = given ? seconds : 60;
            i += given;
            continue;
        }
        if (i + 1 == argc) usageError(("missing value after " + name).c_str());
        const char* value = argv[++i];
        if (name == "--width") options.width = std::atoi(value);
        else if (name == "--height") options.height = std::atoi(value);
        else if (name == "--frames") options.frames = std::atoi(value);
        else if (name == "--rounds") options.rounds = std::atoi(value);
        else if (name == "--shot") options.shot = fs::absolute(value).string();
        else if (name == "--variant" && !std::strcmp(value, "floor")) options.floor = true;
        else if (name == "--variant" && !std::strcmp(value, "level")) options.floor = false;
        else usageError(("unknown option " + name + " " + value).c_str());
    }
    if (options.width <= 0 || options.height <= 0 || options.frames <= 0 || options.rounds <= 0)
        usageError("sizes and counts must be positive");
    return options;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// CPU time of all the process's threads (llvmpipe's rasterisers included): the work a frame costs,
// which a busy machine stretches less than the wall-clock time.
double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// CPU time of the calling (game) thread alone: the work of building the GL commands and of the swap.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double msSince(Clock::time_point& start) {
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - start).count();
    start = now;
    return ms;
}

enum Pass { Shadow, Depth, Colour, Present, Frame, PassCount };
const char* const kPassNames[PassCount] = {"shadow", "depth", "colour", "present", "frame"};
// Where a frame's allocations are counted: the update, then each pass.
const char* const kAllocationSteps[Frame + 1] = {"update", "shadow", "depth", "colour", "present"};

// The steps of the present pass, timed one by one in the fenced frames.
constexpr int kStageCount = static_cast<int>(SGFBO::PresentStage::Swap) + 1;
const char* const kStageNames[kStageCount] = {"mipmaps", "toon", "texts", "overlay", "swap"};

// How the walking cases move the creature: a fixed step a frame, or by the frame's time as the forward key
// and a turn key held together move it in the game (about the same at 60 frames a second).
enum class Walking { None, PerFrame, PerSecond };
constexpr float kStepPerFrame = 0.008f, kTurnPerFrame = 0.3f;   // m, degrees
constexpr float kStepPerSecond = 0.48f, kTurnPerSecond = 18.0f; // the same at 60 frames a second

struct Case {
    Case(const char* name, bool draw, Walking walk) : name(name), draw(draw), walk(walk) {}
    const char* name;
    bool draw;
    Walking walk;
    float lastFrameSeconds = 1.0f / 60.0f; // what the creature walks by next, when by the time
    std::vector<double> ms[PassCount];
    // CPU time of all threads per pass in the fenced frames: the work, which a busy machine stretches less.
    std::vector<double> passCpuMs[PassCount];
    // CPU time of the game thread alone per pass in the fenced frames: on llvmpipe it shades the vertices,
    // sets the triangles up and bins them, while the rasteriser threads shade the pixels.
    std::vector<double> passThreadMs[PassCount];
    std::vector<double> stageMs[kStageCount], stageCpuMs[kStageCount];
    std::vector<double> unfencedMs, cpuMs, mainThreadMs;
    long calls = 0, skipped = 0, steadyFrames = 0;
    long allocations[Frame + 1] = {};
    // The last frame's shadow pass: sub-models handed in and drawn, and the texels of the map drawn into.
    int shadowCasters = 0, shadowDrawn = 0;
    long shadowTexels = 0;
};

// What a case measured, in a form that passes between the two processes as it is.
struct Summary {
    char name[24] = {};
    bool draw = false;
    double ms[PassCount] = {}, passCpuMs[PassCount] = {}, passThreadMs[PassCount] = {};
    double stageMs[kStageCount] = {}, stageCpuMs[kStageCount] = {};
    double frameMs = 0, cpuMs = 0, mainThreadMs = 0, callsPerFrame = 0, skippedPerFrame = 0;
    double allocationsPerFrame[Frame + 1] = {};
    int shadowCasters = 0, shadowDrawn = 0;
    long shadowTexels = 0;
};

Summary summarise(const Case& run) {
    Summary out;
    std::snprintf(out.name, sizeof out.name, "%s", run.name);
    out.draw = run.draw;
    for (int pass = 0; pass < PassCount; ++pass) {
        out.ms[pass] = median(run.ms[pass]);
        out.passCpuMs[pass] = median(run.passCpuMs[pass]);
        out.passThreadMs[pass] = median(run.passThreadMs[pass]);
    }
    for (int stage = 0; stage < kStageCount; ++stage) {
        out.stageMs[stage] = median(run.stageMs[stage]);
        out.stageCpuMs[stage] = median(run.stageCpuMs[stage]);
    }
    out.frameMs = median(run.unfencedMs);
    out.cpuMs = median(run.cpuMs);
    out.mainThreadMs = median(run.mainThreadMs);
    const double frames = std::max(1L, run.steadyFrames);
    out.callsPerFrame = run.calls / frames;
    out.skippedPerFrame = run.skipped / frames;
    for (int step = 0; step <= Frame; ++step) out.allocationsPerFrame[step] = run.allocations[step] / frames;
    out.shadowCasters = run.shadowCasters;
    out.shadowDrawn = run.shadowDrawn;
    out.shadowTexels = run.shadowTexels;
    return out;
}

// One loop pass of the game. With fences, every pass is waited for so that it can be timed on its own
// (llvmpipe draws when it is flushed); without, the frame runs as in the game. Steady frames count their
// allocations step by step.
void frame(Case& run, bool fenced, bool steady = false) {
    GameManager& game = GameManager::instance();
    SGFBO& renderer = SGFBO::instance();
    vex::game::GameDirector& director = *game.getDirector();
    Clock::time_point start = Clock::now(), frameStart = start;
    const double cpuStart = processCpuMs(), threadStart = threadCpuMs();
    long allocationMark = allocations;
    auto countStep = [&](int step) {
        if (steady) run.allocations[step] += allocations - allocationMark;
        allocationMark = allocations;
    };
    game.frameUpdate();
    // A message on screen, as when the creature bumps into something too big to eat (the game keeps its
    // texts as strings).
    static const std::string refusal = "You can't eat that right now!";
    renderer.addText(refusal, 0.1f, 0.05f, 0.0f, 0.0f, 0.0f, 1.0f, 40.0f);
    if (run.walk != Walking::None) {
        auto& actor = vex::scenegraph::SGActor::instance();
        const bool timed = run.walk == Walking::PerSecond;
        actor.move(timed ? kStepPerSecond * run.lastFrameSeconds : kStepPerFrame);
        actor.turn(timed ? kTurnPerSecond * run.lastFrameSeconds : kTurnPerFrame);
    }
    countStep(0);
    double passCpuStart = 0.0, passThreadStart = 0.0;
    auto fence = [&](Pass pass) {
        countStep(pass + 1);
        if (!fenced) return;
        glFinish();
        run.ms[pass].push_back(msSince(start));
        const double cpuNow = processCpuMs(), threadNow = threadCpuMs();
        run.passCpuMs[pass].push_back(cpuNow - passCpuStart);
        run.passThreadMs[pass].push_back(threadNow - passThreadStart);
        passCpuStart = cpuNow;
        passThreadStart = threadNow;
    };
    if (fenced) { // the update is not a pass
        msSince(start);
        passCpuStart = processCpuMs();
        passThreadStart = threadCpuMs();
    }
    renderer.beginShadowPass();
    if (run.draw) director.drawShadowPass();
    renderer.endShadowPass();
    if (run.draw) {
        const auto& shadows = static_cast<vex::game::DefaultGameDirector&>(director).shadowPass;
        run.shadowCasters = shadows.casters();
        run.shadowDrawn = shadows.drawn();
        run.shadowTexels = static_cast<long>(shadows.region().width) * shadows.region().height;
    }
    fence(Shadow);
    renderer.beginDepthPass();
    if (run.draw) director.drawDepthPass();
    renderer.endDepthPass();
    fence(Depth);
    renderer.beginColorPass();
    if (run.draw) director.drawColorPass();
    renderer.endColorPass();
    fence(Colour);
    // The present pass's own steps are fenced from inside it; their sum is the pass.
    static Case* timedRun = nullptr;
    static Clock::time_point stageStart;
    static double stageCpuStart = 0;
    timedRun = fenced ? &run : nullptr;
    stageStart = start;
    stageCpuStart = processCpuMs();
    renderer.setPresentStageListener([](SGFBO::PresentStage stage) {
        if (!timedRun) return;
        glFinish();
        timedRun->stageMs[static_cast<int>(stage)].push_back(msSince(stageStart));
        const double cpu = processCpuMs();
        timedRun->stageCpuMs[static_cast<int>(stage)].push_back(cpu - stageCpuStart);
        stageCpuStart = cpu;
    });
    renderer.presentFrame();
    renderer.setPresentStageListener(nullptr);
    fence(Present);
    const double total = msSince(frameStart);
    (fenced ? run.ms[Frame] : run.unfencedMs).push_back(total);
    run.lastFrameSeconds = std::min(static_cast<float>(total / 1000), vex::game::LevelScreen::kMaxStepSeconds);
    if (!fenced) {
        run.cpuMs.push_back(processCpuMs() - cpuStart);
        run.mainThreadMs.push_back(threadCpuMs() - threadStart);
    }
}

void measure(Case& run, int frames) {
    for (int i = 0; i < 10; ++i) frame(run, false); // warm-up: caches, first uploads
    const BindingCache::Counts before = BindingCache::instance().counts();
    for (int i = 0; i < frames; ++i) frame(run, false, true);
    const BindingCache::Counts after = BindingCache::instance().counts();
    run.calls += after.totalCalls() - before.totalCalls();
    run.skipped += after.totalSkipped() - before.totalSkipped();
    run.steadyFrames += frames;
    for (int i = 0; i < frames; ++i) frame(run, true);
}

// The last frame shown, from the back buffer (llvmpipe keeps it after the swap).
void saveShot(const std::string& path, int width, int height) {
    FIBITMAP* image = FreeImage_Allocate(width, height, 24);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, FreeImage_GetBits(image));
    if (!FreeImage_Save(FIF_PNG, image, path.c_str())) std::fprintf(stderr, "FrameBench: cannot write %s\n", path.c_str());
    FreeImage_Unload(image);
}

// The fragment programs the materials of the game's models name: shader(vertex[, fragment[, geometry]]).
std::set<std::string> materialFragmentPrograms(const fs::path& game) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(game / "models")) {
        if (entry.path().extension() != ".mtl") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const size_t open = line.find("shader("), close = line.find(')');
            if (open == std::string::npos || close == std::string::npos || close < open) continue;
            std::string list = line.substr(open + 7, close - open - 7), name;
            list.erase(std::remove(list.begin(), list.end(), ' '), list.end());
            const size_t comma = list.find(',');
            if (comma == std::string::npos) name = list;
            else name = list.substr(comma + 1, list.find(',', comma + 1) - comma - 1);
            if (!name.empty()) names.insert(name);
        }
    }
    return names;
}

void writeFile(const fs::path& path, const char* text) {
    fs::remove(path);
    std::ofstream(path) << text;
}

// The floor copy of this run, removed at exit however the run ends.
fs::path floorCopy;
void removeFloorCopy() {
    std::error_code ignored;
    if (!floorCopy.empty()) fs::remove_all(floorCopy, ignored);
}

// A copy of the staged game whose shaders draw the floor: every data folder linked but the shaders,
// copied with the material, toon and overlay fragment programs replaced.
fs::path makeFloorCopy(const fs::path& game) {
    char pattern[] = "/tmp/grumbit-floor-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("FrameBench: mkdtemp");
        std::exit(1);
    }
    const fs::path copy = pattern;
    for (const auto& entry : fs::directory_iterator(game)) {
        if (entry.path().filename() == "shader") fs::copy(entry.path(), copy / "shader", fs::copy_options::recursive);
        else fs::create_symlink(entry.path(), copy / entry.path().filename());
    }
    for (const std::string& name : materialFragmentPrograms(game))
        writeFile(copy / "shader" / (name + ".fragment"),
                  "#version 330 compatibility\nuniform vec3 Kd;\nout vec4 FragColor;\n"
                  "void main() { FragColor = vec4(Kd, 1.0); }\n");
    writeFile(copy / "shader" / "fboToonShader.fragment",
              "#version 330 compatibility\nuniform sampler2D fboTex;\nout vec4 FragColor;\n"
              "void main() { FragColor = vec4(texelFetch(fboTex, ivec2(gl_FragCoord.xy), 0).rgb, 1.0); }\n");
    writeFile(copy / "shader" / "textureTransparent.fragment",
              "#version 330 compatibility\nout vec4 FragColor;\nvoid main() { discard; }\n");
    return copy;
}

// Turns between the level process and the floor process: each waits for the other's byte, runs its
// share, and hands the turn on. Without a second process it does nothing.
struct Turns {
    int in = -1, out = -1;
    void wait() const {
        char token;
        if (in >= 0 && read(in, &token, 1) != 1) {
            std::fprintf(stderr, "FrameBench: the other process ended early\n");
            std::exit(1);
        }
    }
    void pass() const {
        const char token = 't';
        if (out >= 0 && write(out, &token, 1) != 1) {
            std::fprintf(stderr, "FrameBench: the other process ended early\n");
            std::exit(1);
        }
    }
};

// The level loaded from the working directory, as the game starts it.
double loadLevel(const Options& options) {
    auto& settings = vex::settings::SettingsManager::instance();
    settings.setInt("width", options.width);
    settings.setInt("height", options.height);
    settings.setInt("fullscreen", 0);
    GameManager& game = GameManager::instance();
    game.setDirector(std::make_unique<vex::game::DefaultGameDirector>(game.levelState()));
    const Clock::time_point loadStart = Clock::now();
    game.initGame();
    const double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();
    // The game starts in the menu: one menu frame, then Play, so that the first level frame follows a
    // frame as it does in the game (and not the whole load as its frame time).
    game.frameUpdate();
    game.drawFrame();
    game.levelState().menuRequested = false;
    return loadMs;
}

// 90 rows below the centre the camera looks ahead over the creature, as a player holds it. Entering the
// level (the first level frame) places the cursor itself; this is where the cases hold it from then on.
void holdCursor(const Options& options) {
    glfwSetCursorPos(glfwGetCurrentContext(), options.width / 2.0, options.height / 2.0 + 90.0);
}

// The first frames after loading, timed one by one: the creature settles, and the first frame shows
// what building the drivers' shader variants on first use costs. The standing view starts from here.
struct Settling {
    double firstMs = 0, laterMedianMs = 0;
};

Settling settle(const Options& options, const std::string& shot) {
    Case run("settle", true, Walking::None);
    for (int i = 0; i < 60; ++i) {
        frame(run, false);
        if (i == 0) holdCursor(options);
        if (i + 1 == 30 && !shot.empty()) saveShot(shot, options.width, options.height);
    }
    return {run.unfencedMs[0], median(std::vector<double>(run.unfencedMs.begin() + 9, run.unfencedMs.end()))};
}

// A long walk from where the cases left the creature: every frame as the game runs it (unfenced), the
// creature stepping and turning by each frame's time, eating and bumping into what lies on its way.
struct Walk {
    std::vector<double> frameMs;
    double allocationsPerFrame = 0;
    int meals = 0; // eaten on the way
};

Walk longWalk(double seconds) {
    Case run("long walk", true, Walking::PerSecond);
    const int mealsLeft = GameManager::instance().levelState().eatablesLeft;
    const Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) frame(run, false, true);
    Walk walk;
    walk.frameMs = run.unfencedMs;
    long allocations = 0;
    for (long count : run.allocations) allocations += count;
    walk.allocationsPerFrame = static_cast<double>(allocations) / std::max<size_t>(1, run.unfencedMs.size());
    walk.meals = mealsLeft - GameManager::instance().levelState().eatablesLeft;
    return walk;
}

// The value below which the given share of the values lie (nearest rank).
double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    const size_t rank = std::min(values.size() - 1, static_cast<size_t>(std::ceil(share * values.size())) - 1);
    std::nth_element(values.begin(), values.begin() + rank, values.end());
    return values[rank];
}

// Each frame's time over the median of the frames within half a second of it: a hitch stands out of its
// neighbours, while the slow change of what the view holds as the creature turns does not.
std::vector<double> overNeighbours(const std::vector<double>& frameMs) {
    std::vector<double> starts(frameMs.size() + 1, 0.0), ratios, window;
    for (size_t i = 0; i < frameMs.size(); ++i) starts[i + 1] = starts[i] + frameMs[i];
    size_t low = 0, high = 0;
    for (size_t i = 0; i < frameMs.size(); ++i) {
        while (starts[i] - starts[low] > 500.0) ++low;
        while (high < frameMs.size() && starts[high] - starts[i] <= 500.0) ++high;
        window.assign(frameMs.begin() + low, frameMs.begin() + high);
        ratios.push_back(frameMs[i] / median(window));
    }
    return ratios;
}

void printWalk(const Walk& walk, double seconds) {
    const double p50 = percentile(walk.frameMs, 0.5), p99 = percentile(walk.frameMs, 0.99);
    std::printf("walk of %.0f s: %zu frames, p50 %.2f ms, p99 %.2f ms, p99 / p50 %.2f, longest %.2f ms; %d meals "
                "eaten on the way; %.2f heap allocations per frame\n",
                seconds, walk.frameMs.size(), p50, p99, p99 / p50,
                walk.frameMs.empty() ? 0.0 : *std::max_element(walk.frameMs.begin(), walk.frameMs.end()), walk.meals,
                walk.allocationsPerFrame);
    std::printf("walk, each frame over the median of its second: p99 %.2f\n", percentile(overNeighbours(walk.frameMs), 0.99));
}

void printTables(const std::vector<Summary>& rows) {
    std::printf("%-16s", "median ms");
    for (const char* name : kPassNames) std::printf("%9s", name);
    std::printf("%9s%9s%9s%12s%12s\n", "fps", "cpu ms", "main ms", "GL binds", "skipped");
    for (const Summary& row : rows) {
        std::printf("%-16s", row.name);
        for (double ms : row.ms) std::printf("%9.2f", ms);
        std::printf("%9.1f%9.1f%9.2f%12.1f%12.1f\n", 1000.0 / row.frameMs, row.cpuMs, row.mainThreadMs,
                    row.callsPerFrame, row.skippedPerFrame);
    }
    for (const Summary& row : rows)
        if (row.draw)
            std::printf("%-16s shadow pass drew %d of %d sub-models into %.0f %% of the map\n", row.name,
                        row.shadowDrawn, row.shadowCasters,
                        100.0 * row.shadowTexels / (SGFBO::kShadowMapSize * SGFBO::kShadowMapSize));
    std::printf("\n%-16s", "CPU ms, all");
    for (int pass = 0; pass < Frame; ++pass) std::printf("%9s", kPassNames[pass]);
    std::printf("   | game thread:");
    for (int pass = 0; pass < Frame; ++pass) std::printf("%9s", kPassNames[pass]);
    std::printf("\n");
    for (const Summary& row : rows) {
        std::printf("%-16s", row.name);
        for (int pass = 0; pass < Frame; ++pass) std::printf("%9.2f", row.passCpuMs[pass]);
        std::printf("   |             ");
        for (int pass = 0; pass < Frame; ++pass) std::printf("%9.2f", row.passThreadMs[pass]);
        std::printf("\n");
    }
    // CPU time of all threads per step as well: on a busy machine it is steadier than the wall clock.
    std::printf("\n%-16s", "present, ms");
    for (const char* name : kStageNames) std::printf("%9s", name);
    std::printf("   | CPU ms:");
    for (const char* name : kStageNames) std::printf("%9s", name);
    std::printf("\n");
    for (const Summary& row : rows) {
        std::printf("%-16s", row.name);
        for (double ms : row.stageMs) std::printf("%9.2f", ms);
        std::printf("   |        ");
        for (double ms : row.stageCpuMs) std::printf("%9.2f", ms);
        std::printf("\n");
    }
    std::printf("\n%-16s", "heap allocations");
    for (const char* name : kAllocationSteps) std::printf("%9s", name);
    std::printf("%9s   (game thread, per steady frame)\n", "frame");
    for (const Summary& row : rows) {
        std::printf("%-16s", row.name);
        double total = 0;
        for (double count : row.allocationsPerFrame) {
            std::printf("%9.1f", count);
            total += count;
        }
        std::printf("%9.1f\n", total);
    }
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    const vex::bench::OwnDisplay display(options.width, options.height);
    setenv("ALSOFT_DRIVERS", "null", 0);

    // The floor process: the same level from the floor copy, one case a round, its summary sent back.
    Turns turns;
    pid_t floorProcess = 0;
    if (options.floor) {
        // A process that ends early shows in the other as a failed write, not as a signal that kills it.
        signal(SIGPIPE, SIG_IGN);
        int toFloor[2], toLevel[2];
        if (pipe(toFloor) != 0 || pipe(toLevel) != 0) {
            std::perror("FrameBench: pipe");
            return 1;
        }
        floorCopy = makeFloorCopy(GRUMBIT_GAME_DIR);
        std::atexit(removeFloorCopy);
        floorProcess = fork();
        if (floorProcess < 0) {
            std::perror("FrameBench: fork");
            return 1;
        }
        // Each process keeps only its own ends, so that one ending early is seen by the other as the pipe's
        // end instead of a wait for ever.
        if (floorProcess == 0) {
            close(toFloor[1]);
            close(toLevel[0]);
            const Turns floorTurns{toFloor[0], toLevel[1]};
            fs::current_path(floorCopy);
            countAllocations = true;
            floorTurns.wait();
            loadLevel(options);
            const Settling settling = settle(options, "");
            floorTurns.pass();
            Case floor("floor standing", true, Walking::None);
            for (int round = 0; round < options.rounds; ++round) {
                floorTurns.wait();
                measure(floor, options.frames);
                floorTurns.pass();
            }
            const Summary summary = summarise(floor);
            if (write(toLevel[1], &summary, sizeof summary) != sizeof summary ||
                write(toLevel[1], &settling, sizeof settling) != sizeof settling)
                _exit(1);
            GameManager::instance().cleanup();
            _exit(0); // the display and the copy belong to the level process
        }
        close(toFloor[0]);
        close(toLevel[1]);
        turns = {toLevel[0], toFloor[1]};
    }

    fs::current_path(GRUMBIT_GAME_DIR);
    countAllocations = true;
    const double loadMs = loadLevel(options);
    const Settling settling = settle(options, options.shot);
    turns.pass();
    turns.wait(); // the floor process has loaded and settled

    // Rounds interleave the cases, so that the load of a busy machine falls on all of them alike. Walking
    // moves the view, so it comes after every standing round.
    Case cases[] = {{"level standing", true, Walking::None},
                    {"bare", false, Walking::None},
                    {"level walking", true, Walking::PerFrame}};
    for (int round = 0; round < options.rounds; ++round) {
        measure(cases[0], options.frames);
        measure(cases[1], options.frames);
        turns.pass();
        turns.wait();
    }
    for (int round = 0; round < options.rounds; ++round) measure(cases[2], options.frames);

    const Walk walk = options.walkSeconds > 0 ? longWalk(options.walkSeconds) : Walk{};

    std::vector<Summary> rows;
    for (const Case& run : cases) rows.push_back(summarise(run));
    Settling floorSettling;
    if (options.floor) {
        Summary floor;
        if (read(turns.in, &floor, sizeof floor) != sizeof floor ||
            read(turns.in, &floorSettling, sizeof floorSettling) != sizeof floorSettling) {
            std::fprintf(stderr, "FrameBench: no figures from the floor process\n");
            return 1;
        }
        rows.insert(rows.begin() + 1, floor);
    }

    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("\nFrameBench %dx%d, llvmpipe threads %s, %d rounds of %d frames per case, start-up and "
                "level load %.0f ms\n",
                options.width, options.height, threads ? threads : "all (LP_NUM_THREADS unset)", options.rounds,
                options.frames, loadMs);
    printTables(rows);
    std::printf("\nfirst level frame %.1f ms, median of frames 10-60 %.1f ms: %.2f times\n", settling.firstMs,
                settling.laterMedianMs, settling.firstMs / settling.laterMedianMs);
    if (options.floor)
        std::printf("floor: first frame %.1f ms, median of frames 10-60 %.1f ms\n", floorSettling.firstMs,
                    floorSettling.laterMedianMs);
    const Summary& bare = rows[options.floor ? 2 : 1];
    for (const Summary& row : rows)
        if (row.draw)
            std::printf("%s / bare: %.2f frame time, %.2f CPU time\n", row.name, row.frameMs / bare.frameMs,
                        row.cpuMs / bare.cpuMs);
    if (options.floor)
        std::printf("level standing / floor standing: %.2f frame time, %.2f CPU time\n",
                    rows[0].frameMs / rows[1].frameMs, rows[0].cpuMs / rows[1].cpuMs);
    if (options.walkSeconds > 0) printWalk(walk, options.walkSeconds);

    GameManager::instance().cleanup();
    if (floorProcess > 0) waitpid(floorProcess, nullptr, 0);
    return 0;
}
