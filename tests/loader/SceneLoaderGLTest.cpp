// The scene loader against real files and a real context: meshes share their model, lights get their
// programs, the camera gets matrices, content and the materials' programs, the sky its nodes; a file
// that does not parse gives no camera.
#include "loader/SceneLoader.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGDirectionalLight.h"
#include "scenegraph/SGMesh.h"
#include "scenegraph/SGModel.h"
#include "scenegraph/SGSkybox.h"
#include "scenegraph/SGSubModel.h"
#include "scenegraph/SubModelGeometry.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace vex::scenegraph;
using vex::loader::SceneLoader;

namespace {

const char* kVertex = R"(#version 330 compatibility
layout(location = 0) in vec3 vertex;
in vec3 normal;
uniform mat4 camera;
uniform mat4 model;
out vec3 shade;
void main() { shade = normal; gl_Position = camera * model * vec4(vertex, 1.0); }
)";

const char* kFragment = R"(#version 330 compatibility
in vec3 shade;
uniform vec3 lightPosition;
uniform vec3 lightDirection;
uniform vec3 Kd;
out vec4 FragColor;
void main() { FragColor = vec4(Kd * max(dot(shade, lightDirection), 0.0) + 0.001 * lightPosition, 1.0); }
)";

const char* kBox = "mtllib box.mtl\n"
                   "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
                   "vn 0 0 1\n"
                   "usemtl box_paint\n"
                   "f 1//1 3//1 2//1\n";

const char* kMaterial = "newmtl box_paint\nKd 1 0.5 0\nd 1\nshader (flat)\n";

class SceneLoaderGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        work.write("shader/flat.vertex", kVertex);
        work.write("shader/flat.fragment", kFragment);
        work.write("models/box.obj", kBox);
        work.write("models/box.mtl", kMaterial);
    }
    vex::testing::ScopedWorkDir work;
};

TEST_F(SceneLoaderGLTest, BuildsTheLevelIntoTheSingletons) {
    work.write("scenes/test.scene",
               "# a small level\n"
               "camera(perspective(60, 1, 0.1, 100), [(1,0,0,0),(0,1,0,0),(0,0,1,0),(0,0,-5,1)], {\n"
               "  mesh(box),\n"
               "  tf([(1,0,0,0),(0,1,0,0),(0,0,1,0),(1,2,3)], mesh front(box)),\n"
               "  dlight([0,0,4], [1,1,1,1], to [0,0,0], {(flat,flat)}),\n"
               "  tf([(1,0,0,0),(0,1,0,0),(0,0,1,0),(0,0,0,1)], group npc(bob, walker))\n"
               "})\n"
               "actor(m(box))\n"
               "skybox({m(box), m(box)})\n");
    ::testing::internal::CaptureStderr();
    SGCamera* camera = SceneLoader::load("test");
    std::string log = ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(camera, &SGCamera::instance()) << log;
    EXPECT_NE(log.find("[INFO]      Cam before: (nil)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[INFO]      Cam after: 0x"), std::string::npos) << log;
    EXPECT_EQ(camera->getView()[3], glm::vec4(0, 0, -5, 1));
    EXPECT_FLOAT_EQ(camera->getProjection()[2][3], -1.0f);

    auto* root = dynamic_cast<SGGroup*>(camera->getChild());
    ASSERT_NE(root, nullptr);
    const auto& nodes = root->getChildren();
    ASSERT_EQ(nodes.size(), 4u);
    auto* plain = dynamic_cast<SGMesh*>(nodes[0]);
    auto* moved = dynamic_cast<SGMesh*>(nodes[1]);
    auto* light = dynamic_cast<SGDirectionalLight*>(nodes[2]);
    auto* empty = dynamic_cast<SGGroup*>(nodes[3]);
    ASSERT_TRUE(plain && moved && light && empty);
    EXPECT_EQ(plain->getModel(), moved->getModel()) << "one model for both meshes";
    EXPECT_EQ(moved->localMatrix(), glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)));
    EXPECT_EQ(moved->getModel()->subModels().front()->geometry.frontSign, -1) << "front stays on the shared model";
    EXPECT_TRUE(empty->getChildren().empty());

    EXPECT_EQ(light->getPosition(), glm::vec3(0, 0, 4));
    EXPECT_EQ(light->getDirection(), glm::vec3(0, 0, 1));
    ASSERT_EQ(light->getPointLightUniforms().size(), 1u);
    unsigned program = light->getPointLightUniforms().begin()->first;
    EXPECT_EQ(light->getDirectionalLightUniforms().count(program), 1u);
    EXPECT_EQ(camera->getUniforms().count(program), 1u) << "the material's program knows the camera";

    EXPECT_EQ(SGSkybox::instance().getChildren().size(), 2u);
}

TEST_F(SceneLoaderGLTest, MissingOrBrokenFilesGiveNoCamera) {
    struct Row {
        const char* name;
        const char* file; // null: no file
    };
    for (const Row& row : {Row{"missing", nullptr}, Row{"broken", "camera(mesh(box)) skybox(mesh(box)) ]"}}) {
        SCOPED_TRACE(row.name);
        if (row.file) work.write(std::string("scenes/") + row.name + ".scene", row.file);
        ::testing::internal::CaptureStderr();
        SGCamera* camera = SceneLoader::load(row.name);
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(camera, nullptr);
        EXPECT_NE(log.find("Syntax error\n"), std::string::npos) << log;
        EXPECT_NE(log.find("[INFO]      Cam after: (nil)\n"), std::string::npos) << log;
    }
}

} // namespace
