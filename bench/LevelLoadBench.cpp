// What loading level1 costs: the game's initialisation with the level director's load timed on its own,
// the first level frames after "Play", and the level's physics objects made again from its collision
// models (cooking, meshes, actors) round after round, one after another and with the hulls of the
// dynamic bodies worked out ahead on other cores as the game does.
// Run by hand from the build tree: bench/LevelLoadBench [--rounds N]. Without DISPLAY it starts an Xvfb
// of its own.
#include "OwnDisplay.h"
#include "core/DefaultGameDirector.h"
#include "core/GameManager.h"
#include "physics/PhysicsManager.h"
#include "physics/SGCollisionModel.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGGroup.h"
#include "settings/SettingsManager.h"

#include <GL/glew.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

using vex::game::GameManager;
using vex::scenegraph::SGCollisionModel;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the calling thread: what the load itself costs, which a busy machine stretches less.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The level director with its load timed.
class TimedDirector : public vex::game::DefaultGameDirector {
public:
    using DefaultGameDirector::DefaultGameDirector;
    void init() override {
        const Clock::time_point start = Clock::now();
        const double cpuStart = threadCpuMs();
        DefaultGameDirector::init();
        wallMs = msSince(start);
        cpuMs = threadCpuMs() - cpuStart;
    }
    double wallMs = 0, cpuMs = 0;
};

// Every collision model of the level graph but the creature's.
void collect(vex::scenegraph::SGObject* node, std::vector<SGCollisionModel*>& out) {
    if (auto* model = dynamic_cast<SGCollisionModel*>(node)) {
        if (model->getKind() != SGCollisionModel::kActorBody) out.push_back(model);
    } else if (auto* group = dynamic_cast<vex::scenegraph::SGGroup*>(node)) {
        for (vex::scenegraph::SGObject* child : group->getChildren()) collect(child, out);
    }
}

bool isStatic(const SGCollisionModel& model) {
    return model.getKind() == SGCollisionModel::kGround || model.getKind() == SGCollisionModel::kInvisible;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 20;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 < argc && !std::strcmp(argv[i], "--rounds") && std::atoi(argv[i + 1]) > 0) {
            rounds = std::atoi(argv[i + 1]);
        } else {
            std::fprintf(stderr, "usage: LevelLoadBench [--rounds N]\n");
            return 2;
        }
    }
    vex::bench::OwnDisplay display(1024, 768);
    std::filesystem::current_path(GRUMBIT_GAME_DIR);
    setenv("ALSOFT_DRIVERS", "null", 0);

    auto& settings = vex::settings::SettingsManager::instance();
    settings.setInt("width", 1024);
    settings.setInt("height", 768);
    settings.setInt("fullscreen", 0);
    GameManager& game = GameManager::instance();
    auto owned = std::make_unique<TimedDirector>(game.levelState());
    TimedDirector& director = *owned;
    game.setDirector(std::move(owned));
    const Clock::time_point initStart = Clock::now();
    game.initGame();
    const double initMs = msSince(initStart);

    // "Play": the first level frames, each waited for.
    game.levelState().menuRequested = false;
    director.resume();
    std::vector<double> frameMs;
    for (int i = 0; i < 6; ++i) {
        const Clock::time_point start = Clock::now();
        game.frameUpdate();
        game.drawFrame();
        glFinish();
        frameMs.push_back(msSince(start));
    }

    // The physics objects again, from copies of the level's collision models, one after another and with
    // the hulls worked out ahead as the game does (the game closed cooking after the load).
    vex::game::PhysicsManager& physics = vex::game::PhysicsManager::instance();
    physics.cooking->NxInitCooking(physics.allocator, nullptr);
    std::vector<SGCollisionModel*> models;
    collect(vex::scenegraph::SGCamera::instance().getChild(), models);
    std::vector<double> wallMs[2], cpuMs[2];
    NxScene* const levelScene = physics.scene;
    for (int round = 0; round < rounds; ++round) {
        for (bool ahead : {false, true}) {
            // Each round in an empty scene of its own, as the level's objects were made.
            physics.scene = physics.sdk->createScene(*physics.sceneDesc);
            // Never deleted: a collision model does not release its actor, the round's scene does.
            vex::scenegraph::SGGroup copies;
            for (SGCollisionModel* model : models) copies.addChild(new SGCollisionModel(model, model->getKind()));
            const Clock::time_point start = Clock::now();
            const double cpuStart = threadCpuMs();
            if (ahead) SGCollisionModel::precook(&copies);
            for (vex::scenegraph::SGObject* copy : copies.getChildren()) copy->init();
            wallMs[ahead].push_back(msSince(start));
            cpuMs[ahead].push_back(threadCpuMs() - cpuStart);
            physics.sdk->releaseScene(*physics.scene);
        }
    }
    physics.scene = levelScene;
    const auto statics = static_cast<int>(std::count_if(models.begin(), models.end(), [](auto* m) { return isStatic(*m); }));

    std::printf("\nLevelLoadBench, level1\n");
    std::printf("start-up to the menu (initGame)      %8.1f ms\n", initMs);
    std::printf("  of which the level load            %8.1f ms wall, %6.1f ms CPU of the game thread\n",
                director.wallMs, director.cpuMs);
    std::printf("first level frames after Play, ms:");
    for (double ms : frameMs) std::printf(" %.1f", ms);
    std::printf("\nphysics objects of %d static meshes and %d dynamic bodies made again, median of %d rounds:\n",
                statics, static_cast<int>(models.size()) - statics, rounds);
    for (bool ahead : {false, true})
        std::printf("  %-34s%8.2f ms wall, %6.2f ms CPU of the game thread\n",
                    ahead ? "hulls worked out ahead" : "one after another", median(wallMs[ahead]), median(cpuMs[ahead]));
    game.cleanup();
    return 0;
}
