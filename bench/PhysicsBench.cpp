// The physics layer on a level-sized scene: a static mesh of 100 352 triangles, 200 dynamic hulls
// and 5 character controllers walking every step. Prints the time of one controller move (µs), of one
// frame of a creature's moves (its body and the four segments pulled after it, µs) and of one
// simulation step (ms), while the hulls fall and once they rest.
#include "nx/NxPhysics.h"
#include "physics/MemoryReadBuffer.h"
#include "physics/MemoryWriteBuffer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kCells = 224;          // per side: 224 × 224 × 2 = 100 352 triangles
constexpr float kSide = 60.0f;       // metres
constexpr int kHulls = 200;
// Spread over the level as loose objects are (1.2 m apart); 0.6 m packs them into one touching pile.
constexpr float kHullSpacing = 1.2f;
constexpr int kControllers = 5;
constexpr float kStep = 1.0f / 60.0f;

float groundHeight(float x, float y) { return 0.3f * std::sin(x * 0.4f) * std::cos(y * 0.3f); }

class BenchWorld {
public:
    BenchWorld() {
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION);
        NxInitCooking();
        NxSceneDesc desc;
        desc.gravity = NxVec3(0, 0, -5);
        scene = sdk->createScene(desc);
        scene->setTiming(kStep, 8, NX_TIMESTEP_VARIABLE);
        scene->getMaterialFromIndex(0)->setRestitution(0.5f);
        manager = NxCreateControllerManager(NxGetPhysicsSDKAllocator());
        addGround();
        addHulls();
        addControllers();
    }
    ~BenchWorld() {
        manager->purgeControllers();
        NxReleaseControllerManager(manager);
        sdk->releaseScene(*scene);
        NxCloseCooking();
        sdk->release();
    }

    // Every controller walks a circle of its own at 1 m/s with the game's gravity pull.
    void moveControllers() {
        for (int i = 0; i < kControllers; ++i) moveController(i);
    }
    void moveController(int i) {
        float angle = static_cast<float>(moves++) * 0.01f + i;
        NxU32 flags;
        controllers[i]->move(NxVec3(std::cos(angle) * kStep, std::sin(angle) * kStep, -0.5f * kStep), 0xFFFFFFFF,
                             1e-5f, flags, 0.5f);
    }

    // A creature of the level's sizes: the body walks a circle, each segment is pulled to the body.
    void addCreature() {
        const float sizes[5][2] = {{0.0405f, 0.1046f}, {0.032f, 0.0624f}, {0.029f, 0.0566f}, {0.026f, 0.0507f}, {0.023f, 0.0449f}};
        for (int i = 0; i < 5; ++i) {
            NxCapsuleControllerDesc desc;
            float x = 6, y = -3 - 0.07f * i;
            desc.position = NxExtendedVec3(x, y, groundHeight(x, y) + 0.02 + sizes[i][0] + sizes[i][1] / 2);
            desc.upDirection = NX_Z;
            desc.slopeLimit = 0.5235988f;
            desc.skinWidth = 0.01f;
            desc.stepOffset = 0.05f;
            desc.radius = sizes[i][0];
            desc.height = sizes[i][1];
            creature.push_back(manager->createController(scene, desc));
            if (i > 0) creature.back()->setLeader(creature[0]);
        }
    }
    void moveCreature() {
        float angle = static_cast<float>(moves++) * 0.01f;
        NxU32 flags;
        const NxU32 groups = (1u << 1) | (1u << 3);
        creature[0]->move(NxVec3(std::cos(angle) * 0.5f * kStep, std::sin(angle) * 0.5f * kStep, 0), groups, 1e-5f, flags, 0.5f);
        for (NxController* part : creature) part->move(NxVec3(0, 0, -0.02f), groups, 1e-7f, flags, 0.5f);
        NxVec3 body = creature[0]->getActor()->getGlobalPosition();
        for (size_t i = 1; i < creature.size(); ++i) {
            NxVec3 pull = body - creature[i]->getActor()->getGlobalPosition();
            creature[i]->move(pull * ((pull.magnitude() - 0.015f) / pull.magnitude()), groups, 1e-5f, flags, 0.5f);
        }
    }

    NxScene* scene = nullptr;
    int triangles = 0;

private:
    void addGround() {
        std::vector<float> points;
        std::vector<NxU32> indices;
        const float cell = kSide / kCells, origin = -kSide / 2;
        for (int i = 0; i <= kCells; ++i)
            for (int j = 0; j <= kCells; ++j) {
                float x = origin + i * cell, y = origin + j * cell;
                points.insert(points.end(), {x, y, groundHeight(x, y)});
            }
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j) {
                NxU32 a = i * (kCells + 1) + j, b = (i + 1) * (kCells + 1) + j;
                indices.insert(indices.end(), {a, b, b + 1, a, b + 1, a + 1});
            }
        triangles = static_cast<int>(indices.size() / 3);
        NxTriangleMeshDesc mesh;
        mesh.numVertices = static_cast<NxU32>(points.size() / 3);
        mesh.numTriangles = static_cast<NxU32>(triangles);
        mesh.pointStrideBytes = 12;
        mesh.triangleStrideBytes = 12;
        mesh.points = points.data();
        mesh.triangles = indices.data();
        vex::game::MemoryWriteBuffer cooked;
        NxCookTriangleMesh(mesh, cooked);
        NxTriangleMeshShapeDesc shape;
        shape.meshData = sdk->createTriangleMesh(vex::game::MemoryReadBuffer(cooked.data));
        shape.group = 1;
        NxActorDesc actor;
        actor.shapes.pushBack(&shape);
        scene->createActor(actor);
    }

    // Irregular hulls of 12 points, 0.2 to 0.4 across, cooked in world space like the game's.
    void addHulls() {
        for (int h = 0; h < kHulls; ++h) {
            float cx = -12 + (h % 20) * kHullSpacing, cy = -12 + (h / 20) * kHullSpacing;
            float cz = groundHeight(cx, cy) + 0.5f + (h % 3) * 0.3f;
            float size = 0.1f + 0.05f * (h % 5);
            std::vector<float> points;
            for (int k = 0; k < 12; ++k) {
                float a = k * 2.399963f, z = -1 + 2 * (k + 0.5f) / 12, r = std::sqrt(1 - z * z);
                points.insert(points.end(), {cx + size * r * std::cos(a), cy + size * r * std::sin(a), cz + size * z});
            }
            NxConvexMeshDesc hull;
            hull.numVertices = 12;
            hull.pointStrideBytes = 12;
            hull.points = points.data();
            hull.flags = NX_CF_COMPUTE_CONVEX;
            vex::game::MemoryWriteBuffer cooked;
            NxCookConvexMesh(hull, cooked);
            NxConvexShapeDesc shape;
            shape.meshData = sdk->createConvexMesh(vex::game::MemoryReadBuffer(cooked.data));
            shape.group = 2;
            NxBodyDesc body;
            body.angularDamping = 0.75f;
            NxActorDesc actor;
            actor.shapes.pushBack(&shape);
            actor.body = &body;
            actor.density = 1;
            scene->createActor(actor);
        }
    }

    void addControllers() {
        for (int i = 0; i < kControllers; ++i) {
            NxCapsuleControllerDesc desc;
            float x = -4.0f + 2.0f * i, y = 3;
            desc.position = NxExtendedVec3(x, y, groundHeight(x, y) + 0.3);
            desc.upDirection = NX_Z;
            desc.slopeLimit = 0.5235988f;
            desc.skinWidth = 0.01f;
            desc.stepOffset = 0.05f;
            desc.radius = 0.1f;
            desc.height = 0.2f;
            controllers.push_back(manager->createController(scene, desc));
        }
    }

    NxPhysicsSDK* sdk = nullptr;
    NxControllerManager* manager = nullptr;
    std::vector<NxController*> controllers;
    std::vector<NxController*> creature;
    long moves = 0;
};

// One controller move, among the hulls falling and resting on the big mesh.
void BM_ControllerMove(benchmark::State& state) {
    BenchWorld world;
    int step = 0;
    for (auto _ : state) {
        world.moveController(step % kControllers);
        if (++step % kControllers == 0) {
            state.PauseTiming();
            world.scene->simulate(kStep);
            state.ResumeTiming();
        }
    }
    state.counters["triangles"] = world.triangles;
}
BENCHMARK(BM_ControllerMove)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// One frame of the creature's 11 moves, beside the 5 walking controllers.
void BM_CreatureFrame(benchmark::State& state) {
    BenchWorld world;
    world.addCreature();
    for (auto _ : state) {
        world.moveCreature();
        state.PauseTiming();
        world.moveControllers();
        world.scene->simulate(kStep);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreatureFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// One simulation step of 1/60 s with the 5 controllers moving (untimed) before each step. From the
// start: the 200 hulls fall, collide and come to rest within these 10 s of play.
void BM_SceneStep(benchmark::State& state) {
    BenchWorld world;
    for (int i = 0; i < state.range(0); ++i) {
        world.moveControllers();
        world.scene->simulate(kStep);
    }
    for (auto _ : state) {
        state.PauseTiming();
        world.moveControllers();
        state.ResumeTiming();
        world.scene->simulate(kStep);
    }
}
// Argument: steps played before timing starts (0: the falling phase is timed; 600: the hulls rest).
BENCHMARK(BM_SceneStep)->Arg(0)->Arg(600)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
