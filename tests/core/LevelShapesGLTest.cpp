// Level files that the grammar accepts but that hold little or odd content: each one loads through the
// level director, plays frames with real physics and shaders, and cleans up, without a crash. Every row
// runs in a process of its own, since the level fills process-wide singletons.
#include "core/DefaultGameDirector.h"
#include "core/GameManager.h"
#include "scenegraph/SGFBO.h"
#include "scenegraph/ShaderLoader.h"
#include "physics/PhysicsManager.h"
#include "base/KeyCodes.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <cstdlib>
#include <string>

namespace {

using vex::game::GameManager;

const char* const kTurn = "[(0,1,0),(-1,0,0),(0,0,1),(0.5,0,0)]";

struct Shape {
    const char* name;
    std::string level;
};

const Shape kShapes[] = {
    {"camera holding only an npc", "camera(npc(bob, walker))"},
    {"camera with matrices and only an npc", "camera(perspective(60,1,0.01,100), [(1,0,0),(0,1,0),(0,0,1)], npc(a, b))"},
    {"transform of an npc", std::string("camera(tf(") + kTurn + ", npc(a, b)))"},
    {"lists of npcs only", "camera({npc(a, b), npc(c, d)}) actor(npc(e, f)) skybox(npc(g, h))"},
    {"group and eatable of an npc", "camera(group {eatable(2, npc(a, b)), eatable(npc(c, d))})"},
    {"creature without a collision body", "camera(mesh(meadow)) actor({mesh(grub_head), npc(a, b)}) skybox(mesh(sky))"},
    {"no creature", "camera({gcollision mesh(meadow), ecollision mesh(meal_leaf)(0.05)})"},
    {"models that do not exist", "camera({mesh(nothere), tf(" + std::string(kTurn) +
                                     ", mesh front(nothere)), eatable(mesh(nothere))}) actor(mesh(nothere)) "
                                     "skybox(mesh(nothere))"},
    {"degenerate light and projection",
     "camera(perspective(0,0,0,0), [(0,0,0),(0,0,0),(0,0,0)], {mesh(meadow), "
     "dlight([1,1,1],[1,1,1,1], to [1,1,1], (toon,toon)), dlight([0,0,0],[0,0,0],[0,0,0],(toon,toon)), "
     "plight([0,0,2],[1,1,1],(toon,toon))})"},
};

class LevelShapesGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        for (const char* folder : {"shader", "models", "images"}) work.copyFromGame(folder);
    }

    // The game's own order: physics, the director's init, cooking closed, the shadow and outline programs;
    // then level frames with every pass and a few keys, and the clean-up.
    static void play() {
        GameManager& game = GameManager::instance();
        vex::game::PhysicsManager::instance().init();
        vex::game::DefaultGameDirector director(game.levelState());
        director.init();
        vex::game::PhysicsManager::instance().closeCooking();
        auto& shaders = vex::loader::ShaderLoader::instance();
        game.shadowmapProgram = shaders.getProgram("shadowmapShader", "shadowmapShader", "");
        game.outlineProgram = shaders.getProgram("outlineShader", "outlineShader", "");
        for (int frame = 0; frame < 5; ++frame) {
            vex::game::PhysicsManager::instance().step(0.02f);
            vex::scenegraph::SGFBO::instance().setOptions(game.levelState().draw); // as the level screen does
            director.update(0.02f);
            director.drawShadowPass();
            director.drawDepthPass();
            director.drawColorPass();
            for (int key : {static_cast<int>('W'), static_cast<int>('A'), vex::keys::F3, vex::keys::F9})
                director.handleInput(key, 1, 1);
        }
        director.cleanup();
        vex::game::PhysicsManager::instance().shutdown();
        std::exit(0);
    }

    vex::testing::ScopedWorkDir work;
};

TEST_F(LevelShapesGLTest, EveryShapeLoadsPlaysAndCleansUp) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        work.write("scenes/level1.scene", shape.level + "\n");
        EXPECT_EXIT(play(), ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
