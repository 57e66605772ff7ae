// level1's loose bodies (crates, rocks, meals) in the real physics layer, stepped with the frame times
// that a steady and a heavily loaded machine give the game: every body stays on the meadow, inside the
// field, however the frames come.
#include "loader/SceneLoader.h"
#include "nx/NxActor.h"
#include "nx/NxScene.h"
#include "physics/PhysicsManager.h"
#include "physics/SGActor.h"
#include "physics/SGCollisionModel.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGModel.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

using vex::game::PhysicsManager;
using vex::scenegraph::SGActor;
using vex::scenegraph::SGCamera;
using vex::scenegraph::SGCollisionModel;

namespace {

constexpr float kField = 3.37f;   // the invisible walls
constexpr float kLowest = -0.3f;  // below the pond's floor
constexpr float kSeconds = 12.0f; // of game time: enough for every body to come to rest

struct FrameCase {
    const char* name;
    std::vector<float> frames; // frame times (s), repeated
};

void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

class LevelBodiesGLTest : public vex::testing::GLTest, public ::testing::WithParamInterface<FrameCase> {
protected:
    void SetUp() override {
        GLTest::SetUp();
        for (const char* folder : {"models", "shader", "images", "scenes", "sounds"}) work.copyFromGame(folder);
        ::testing::internal::CaptureStderr();
        PhysicsManager::instance().init();
        camera = vex::loader::SceneLoader::load("level1");
        ASSERT_NE(camera, nullptr);
        // As the game loads it: the hulls worked out ahead.
        SGCollisionModel::precook(camera->getChild());
        camera->init();
        SGActor::instance().init();
        ::testing::internal::GetCapturedStderr();
    }
    void TearDown() override {
        PhysicsManager::instance().shutdown();
        GLTest::TearDown();
    }

    // One level frame as the game runs it: the physics step, then the level's update.
    void frame(float seconds) {
        PhysicsManager::instance().step(seconds);
        camera->update(seconds);
        SGActor::instance().update(seconds);
    }

    // The loose bodies (every dynamic actor but the creature's) whose drawn model left the field.
    std::vector<std::string> strays() {
        std::vector<std::string> found;
        NxScene& scene = *PhysicsManager::instance().scene;
        for (NxU32 i = 0; i < scene.getNbActors(); ++i) {
            auto* model = dynamic_cast<SGCollisionModel*>(static_cast<vex::scenegraph::CollisionBody*>(scene.getActors()[i]->userData));
            if (model == nullptr || model->getPhysicsActor() == nullptr ||
                model->getKind() == SGCollisionModel::kActorBody || !model->getPhysicsActor()->isDynamic())
                continue;
            model->getModel()->setModelMatrix(model->getWorldTransformation());
            const std::array<float, 6> box = model->getModel()->worldBox();
            const float x = (box[0] + box[3]) / 2, y = (box[1] + box[4]) / 2, z = (box[2] + box[5]) / 2;
            if (std::abs(x) > kField || std::abs(y) > kField || z < kLowest)
                found.push_back("actor" + std::to_string(i) + " (kind " + std::to_string(model->getKind()) + ") at " + std::to_string(x) + " " + std::to_string(y) +
                                " " + std::to_string(z));
        }
        return found;
    }

    vex::testing::ScopedWorkDir work;
    SGCamera* camera = nullptr;
};

TEST_P(LevelBodiesGLTest, LooseBodiesStayOnTheMeadowInsideTheField) {
    const FrameCase& c = GetParam();
    float simulated = 0;
    for (size_t i = 0; simulated < kSeconds; ++i) {
        const float seconds = c.frames[i % c.frames.size()];
        frame(seconds);
        simulated += std::min(seconds, 8.0f / 60.0f);
        const std::vector<std::string> lost = strays();
        ASSERT_TRUE(lost.empty()) << "after " << simulated << " s: " << ::testing::PrintToString(lost);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FrameTimes, LevelBodiesGLTest,
    ::testing::Values(FrameCase{"Steady60", {1.0f / 60.0f}}, FrameCase{"Steady20", {0.05f}},
                      FrameCase{"LongAndShortInTurn", {5.0f, 1.0f / 60.0f}},
                      FrameCase{"Loaded", {0.016f, 0.3f, 0.05f, 2.0f, 0.008f, 1.0f, 0.02f, 0.11f}},
                      // A leaf sank through the meadow with these (measured on a loaded machine's pattern).
                      FrameCase{"ShortFramesThenSecondsLong", {0.0059f, 0.0016f, 1.0657f, 0.7774f, 0.0052f, 0.0184f, 1.5636f}},
                      FrameCase{"SecondsLong", {1.5f, 3.0f, 0.9f}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

} // namespace
