// Frame cost of the real level1 against the same passes drawing nothing, in one run: per-pass median
// milliseconds, frames a second and their ratio, with the creature standing and walking.
// Run by hand from the build tree: bench/FrameBench [--width N] [--height N] [--frames N] [--rounds N]
// [--shot FILE.png] (the level as it stands after the warm-up, to compare pictures before and after a change).
// Each pass also gets the CPU time all threads spent on it, which a busy machine stretches less than the
// wall-clock time. The present pass is also timed step by step: mipmap regeneration (after the window
// clear), toon quad, texts, overlay and swap.
// llvmpipe takes its thread count from LP_NUM_THREADS (all cores when unset). Without DISPLAY the
// benchmark starts an Xvfb of its own and stops it at the end.
#include "OwnDisplay.h"
#include "core/DefaultGameDirector.h"
#include "core/GameManager.h"
#include "physics/SGActor.h"
#include "platform/BindingCache.h"
#include "scenegraph/SGFBO.h"
#include "settings/SettingsManager.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using vex::game::GameManager;
using vex::platform::BindingCache;
using vex::scenegraph::SGFBO;

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int width = 1024, height = 768, frames = 150, rounds = 2;
    std::string shot;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const int value = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--width")) options.width = value;
        else if (!std::strcmp(argv[i], "--height")) options.height = value;
        else if (!std::strcmp(argv[i], "--frames")) options.frames = value;
        else if (!std::strcmp(argv[i], "--rounds")) options.rounds = value;
        else if (!std::strcmp(argv[i], "--shot")) options.shot = std::filesystem::absolute(argv[i + 1]).string();
        else {
            std::fprintf(stderr, "usage: FrameBench [--width N] [--height N] [--frames N] [--rounds N] [--shot FILE.png]\n");
            std::exit(2);
        }
    }
    if (options.width <= 0 || options.height <= 0 || options.frames <= 0 || options.rounds <= 0) {
        std::fprintf(stderr, "FrameBench: sizes and counts must be positive\n");
        std::exit(2);
    }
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

// The steps of the present pass, timed one by one in the fenced frames.
constexpr int kStageCount = static_cast<int>(SGFBO::PresentStage::Swap) + 1;
const char* const kStageNames[kStageCount] = {"mipmaps", "toon", "texts", "overlay", "swap"};

struct Case {
    Case(const char* name, bool draw, bool walk) : name(name), draw(draw), walk(walk) {}
    const char* name;
    bool draw, walk;
    std::vector<double> ms[PassCount];
    // CPU time of all threads per pass in the fenced frames: the work, which a busy machine stretches less.
    std::vector<double> passCpuMs[PassCount];
    // CPU time of the game thread alone per pass in the fenced frames: on llvmpipe it shades the vertices,
    // sets the triangles up and bins them, while the rasteriser threads shade the pixels.
    std::vector<double> passThreadMs[PassCount];
    std::vector<double> stageMs[kStageCount], stageCpuMs[kStageCount];
    std::vector<double> unfencedMs, cpuMs, mainThreadMs;
    double callsPerFrame = 0, skippedPerFrame = 0;
    // The last frame's shadow pass: sub-models handed in and drawn, and the texels of the map drawn into.
    int shadowCasters = 0, shadowDrawn = 0;
    long shadowTexels = 0;
};

// One loop pass of the game. With fences, every pass is waited for so that it can be timed on its own
// (llvmpipe draws when it is flushed); without, the frame runs as in the game.
void frame(Case& run, bool fenced) {
    GameManager& game = GameManager::instance();
    SGFBO& renderer = SGFBO::instance();
    vex::game::GameDirector& director = *game.getDirector();
    Clock::time_point start = Clock::now(), frameStart = start;
    const double cpuStart = processCpuMs(), threadStart = threadCpuMs();
    game.frameUpdate();
    // A message on screen, as when the creature bumps into something too big to eat.
    renderer.addText("You can't eat that right now!", 0.1f, 0.05f, 0.0f, 0.0f, 0.0f, 1.0f, 40.0f);
    if (run.walk) {
        auto& actor = vex::scenegraph::SGActor::instance();
        actor.move(0.008f);
        actor.turn(0.3f);
    }
    double passCpuStart = 0.0, passThreadStart = 0.0;
    auto fence = [&](Pass pass) {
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
    if (!fenced) {
        run.cpuMs.push_back(processCpuMs() - cpuStart);
        run.mainThreadMs.push_back(threadCpuMs() - threadStart);
    }
}

void measure(Case& run, int frames) {
    for (int i = 0; i < 10; ++i) frame(run, false); // warm-up: caches, first uploads
    const BindingCache::Counts before = BindingCache::instance().counts();
    for (int i = 0; i < frames; ++i) frame(run, false);
    const BindingCache::Counts after = BindingCache::instance().counts();
    run.callsPerFrame = double(after.totalCalls() - before.totalCalls()) / frames;
    run.skippedPerFrame = double(after.totalSkipped() - before.totalSkipped()) / frames;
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

} // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    const vex::bench::OwnDisplay display(options.width, options.height);
    std::filesystem::current_path(GRUMBIT_GAME_DIR);
    setenv("ALSOFT_DRIVERS", "null", 0);

    auto& settings = vex::settings::SettingsManager::instance();
    settings.setInt("width", options.width);
    settings.setInt("height", options.height);
    settings.setInt("fullscreen", 0);
    GameManager& game = GameManager::instance();
    game.setDirector(std::make_unique<vex::game::DefaultGameDirector>(game.levelState()));
    const Clock::time_point loadStart = Clock::now();
    game.initGame();
    const double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();
    game.levelState().menuRequested = false;
    // 90 rows below the centre the camera looks ahead over the creature, as a player holds it.
    glfwSetCursorPos(glfwGetCurrentContext(), options.width / 2.0, options.height / 2.0 + 90.0);

    Case cases[] = {{"level standing", true, false}, {"level walking", true, true}, {"bare", false, false}};
    if (!options.shot.empty()) {
        Case settle("settle", true, false);
        for (int i = 0; i < 30; ++i) frame(settle, false);
        saveShot(options.shot, options.width, options.height);
    }
    // Rounds interleave the cases, so that the load of a busy machine falls on all of them alike.
    for (int round = 0; round < options.rounds; ++round)
        for (Case& run : cases) measure(run, options.frames);

    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("\nFrameBench %dx%d, llvmpipe threads %s, %d rounds of %d frames per case, start-up and "
                "level load %.0f ms\n",
                options.width, options.height, threads ? threads : "all (LP_NUM_THREADS unset)", options.rounds,
                options.frames, loadMs);
    std::printf("%-16s", "median ms");
    for (const char* name : kPassNames) std::printf("%9s", name);
    std::printf("%9s%9s%9s%12s%12s\n", "fps", "cpu ms", "main ms", "GL binds", "skipped");
    for (Case& run : cases) {
        std::printf("%-16s", run.name);
        for (const auto& samples : run.ms) std::printf("%9.2f", median(samples));
        std::printf("%9.1f%9.1f%9.2f%12.1f%12.1f\n", 1000.0 / median(run.unfencedMs), median(run.cpuMs),
                    median(run.mainThreadMs), run.callsPerFrame, run.skippedPerFrame);
    }
    for (Case& run : cases)
        if (run.draw)
            std::printf("%-16s shadow pass drew %d of %d sub-models into %.0f %% of the map\n", run.name,
                        run.shadowDrawn, run.shadowCasters,
                        100.0 * run.shadowTexels / (SGFBO::kShadowMapSize * SGFBO::kShadowMapSize));
    std::printf("\n%-16s", "CPU ms, all");
    for (int pass = 0; pass < Frame; ++pass) std::printf("%9s", kPassNames[pass]);
    std::printf("   | game thread:");
    for (int pass = 0; pass < Frame; ++pass) std::printf("%9s", kPassNames[pass]);
    std::printf("\n");
    for (Case& run : cases) {
        std::printf("%-16s", run.name);
        for (int pass = 0; pass < Frame; ++pass) std::printf("%9.2f", median(run.passCpuMs[pass]));
        std::printf("   |             ");
        for (int pass = 0; pass < Frame; ++pass) std::printf("%9.2f", median(run.passThreadMs[pass]));
        std::printf("\n");
    }
    // CPU time of all threads per step as well: on a busy machine it is steadier than the wall clock.
    std::printf("\n%-16s", "present, ms");
    for (const char* name : kStageNames) std::printf("%9s", name);
    std::printf("   | CPU ms:");
    for (const char* name : kStageNames) std::printf("%9s", name);
    std::printf("\n");
    for (Case& run : cases) {
        std::printf("%-16s", run.name);
        for (const auto& samples : run.stageMs) std::printf("%9.2f", median(samples));
        std::printf("   |        ");
        for (const auto& samples : run.stageCpuMs) std::printf("%9.2f", median(samples));
        std::printf("\n");
    }
    const double bare = median(cases[2].unfencedMs), bareCpu = median(cases[2].cpuMs);
    for (int i = 0; i < 2; ++i)
        std::printf("%s / bare: %.2f frame time, %.2f CPU time\n", cases[i].name, median(cases[i].unfencedMs) / bare,
                    median(cases[i].cpuMs) / bareCpu);

    game.cleanup();
    return 0;
}
