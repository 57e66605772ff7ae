// A fixture for the physics rules in the real physics layer: the staged meadow cooked as level
// geometry, and collision models cooked from the staged models wherever a test places them.
#pragma once

#include "loader/ModelLoader.h"
#include "physics/PhysicsManager.h"
#include "physics/SGCollisionModel.h"
#include "scenegraph/SGMesh.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <glm/mat4x4.hpp>

namespace vex::testing {

class MeadowGLTest : public GLTest {
protected:
    // The creature's models standing up (model -y is up, +z forward), facing +y from (0, y, z).
    static glm::mat4 upright(float y, float z) {
        return {glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, -1, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, y, z, 1)};
    }

    void SetUp() override {
        GLTest::SetUp();
        for (const char* folder : {"models", "shader", "images"}) work.copyFromGame(folder);
        ::testing::internal::CaptureStderr();
        game::PhysicsManager::instance().init();
        place("meadow", glm::mat4(1.0f), scenegraph::SGCollisionModel::kGround)->init();
        ::testing::internal::GetCapturedStderr();
    }
    void TearDown() override {
        game::PhysicsManager::instance().shutdown();
        GLTest::TearDown();
    }

    // A collision model of the given kind made from the staged model at the matrix (not yet cooked).
    scenegraph::SGCollisionModel* place(const char* model, glm::mat4 matrix, int kind) {
        auto* mesh = new scenegraph::SGMesh(loader::ModelLoader::instance().load(model));
        mesh->setTransformation(matrix);
        auto* made = new scenegraph::SGCollisionModel(mesh, kind);
        delete mesh;
        return made;
    }

    ScopedWorkDir work;
};

} // namespace vex::testing
