// Models on a real context: upload, buffer contents, drawing in the three passes through both buffer
// paths, culling and winding, judged by reading the buffers and the pixels back.
#include "OffscreenTarget.h"
#include "core/GameManager.h"
#include "loader/MaterialLoader.h"
#include "loader/ModelLoader.h"
#include "platform/BindingCache.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGFBO.h"
#include "scenegraph/SGGroup.h"
#include "scenegraph/SGMesh.h"
#include "scenegraph/SGModel.h"
#include "scenegraph/SGSubModel.h"
#include "scenegraph/SubModelGeometry.h"
#include "scenegraph/ShaderLoader.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <memory>

using vex::game::GameManager;
using vex::loader::MaterialLoader;
using vex::loader::ModelLoader;
using vex::scenegraph::RenderPass;
using vex::scenegraph::SGCamera;
using vex::scenegraph::SGGroup;
using vex::scenegraph::SGMesh;
using vex::scenegraph::SGModel;
using vex::scenegraph::SGSubModel;

namespace {

constexpr int kSize = 32;

// Material program: the diffuse colour, placed by the camera and the mesh.
const char* const kFlatVertex = R"(#version 330 compatibility
layout(location = 0) in vec3 vertex;
in vec3 normal;
in vec2 textureVertex;
uniform mat4 camera;
uniform mat4 model;
out vec3 shade;
void main() {
    shade = normal + vec3(textureVertex, 0.0);
    gl_Position = camera * model * vec4(vertex, 1.0);
}
)";
const char* const kFlatFragment = R"(#version 330 compatibility
uniform vec3 Kd;
in vec3 shade;
out vec4 FragColor;
void main() { FragColor = vec4(Kd + 0.0 * shade, 1.0); }
)";
// Depth-pass stand-in: white through the camera.
const char* const kWhiteVertex = R"(#version 330 compatibility
layout(location = 0) in vec3 vertex;
uniform mat4 camera;
uniform mat4 model;
void main() { gl_Position = camera * model * vec4(vertex, 1.0); }
)";
const char* const kWhiteFragment = R"(#version 330 compatibility
out vec4 FragColor;
void main() { FragColor = vec4(1.0); }
)";
// Shadow-pass stand-in: the model matrix alone, so the vertices are clip coordinates.
const char* const kPlainVertex = R"(#version 330 compatibility
layout(location = 0) in vec3 vertex;
uniform mat4 model;
void main() { gl_Position = model * vec4(vertex, 1.0); }
)";

const char* const kLibrary = "newmtl red\nKd 1 0 0\nshader(flat)\nnewmtl green\nKd 0 1 0\nshader(flat)\n";
// Counter-clockwise as seen by the camera on +z.
const char* const kTriangle = "mtllib lib.mtl\nv -1 -1 0\nv 1 -1 0\nv 0 1 0\nusemtl red\nf 1 2 3\n";
const char* const kTriangleWithNormals = "mtllib lib.mtl\nv -1 -1 0\nv 1 -1 0\nv 0 1 0\nvn 0 0 1\nusemtl red\nf 1//1 2//1 3//1\n";
const char* const kQuad = "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                          "vn 0 0 1\nusemtl red\nf 1/1/1 2/2/1 3/3/1 4/4/1\n";
const char* const kTwoParts = "mtllib lib.mtl\nv -1 -1 0\nv 1 -1 0\nv 0 1 0\nv 0 -1 0\nusemtl red\nf 1 2 3\n"
                              "usemtl green\nf 1 4 3\nf 4 2 3\n";

using Pixel = std::array<unsigned char, 4>;
const Pixel kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

class SGMeshGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        work = std::make_unique<vex::testing::ScopedWorkDir>();
        work->write("shader/flat.vertex", kFlatVertex);
        work->write("shader/flat.fragment", kFlatFragment);
        work->write("shader/white.vertex", kWhiteVertex);
        work->write("shader/white.fragment", kWhiteFragment);
        work->write("shader/plain.vertex", kPlainVertex);
        work->write("shader/plain.fragment", kWhiteFragment);
        work->write("models/lib.mtl", kLibrary);
        work->write("models/triangle.obj", kTriangle);
        work->write("models/normals.obj", kTriangleWithNormals);
        work->write("models/quad.obj", kQuad);
        work->write("models/parts.obj", kTwoParts);

        target = std::make_unique<vex::testing::OffscreenTarget>(kSize);
        ASSERT_TRUE(target->complete());

        // A camera on +z looking at the origin; 90 degrees, so x and y from -3 to 3 fill the picture at z = 0.
        auto& camera = SGCamera::instance();
        camera.setViewVolume(glm::radians(45.0f), 1.0f, 100.0f, 1.0f);
        camera.setProjection(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
        camera.setView(glm::lookAt(glm::vec3(0, 0, 3), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0)));
    }

    void TearDown() override {
        target.reset();
        vex::platform::BindingCache::instance().disable(GL_CULL_FACE);
        GLTest::TearDown();
    }

    // Loads the model and registers every material program with the camera, as the level loader does.
    SGModel* load(const std::string& name) {
        SGModel* model = ModelLoader::instance().load(name);
        std::vector<unsigned> programs;
        MaterialLoader::instance().collectPrograms(programs);
        for (unsigned program : programs) SGCamera::instance().registerProgram(program);
        return model;
    }

    // A group of meshes of the model at the x offsets, as the camera's child, initialised.
    std::vector<SGMesh*> place(SGModel* model, std::initializer_list<float> offsets) {
        auto* group = new SGGroup();
        std::vector<SGMesh*> meshes;
        for (float x : offsets) {
            auto* mesh = new SGMesh(model);
            mesh->setTransformation(glm::translate(glm::mat4(1.0f), {x, 0, 0}));
            group->addChild(mesh);
            meshes.push_back(mesh);
        }
        SGCamera::instance().setChild(group);
        SGCamera::instance().init();
        return meshes;
    }

    // x and y in world units at z = 0 (-3 .. 3 across the picture).
    Pixel pixelAt(float x, float y) const {
        return target->pixel(static_cast<int>((x / 6.0f + 0.5f) * kSize), static_cast<int>((y / 6.0f + 0.5f) * kSize));
    }

    static int boundBuffer(GLenum binding) {
        int value = 0;
        glGetIntegerv(binding, &value);
        return value;
    }

    std::unique_ptr<vex::testing::ScopedWorkDir> work;
    std::unique_ptr<vex::testing::OffscreenTarget> target;
};

class SGMeshPathGLTest : public SGMeshGLTest, public testing::WithParamInterface<bool> {};

TEST_P(SGMeshPathGLTest, SharedModelUploadsOnceAndDrawsAtEachMesh) {
    SGModel* model = load("triangle");
    testing::internal::CaptureStderr();
    place(model, {-1.5f, 1.5f});
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("Load into VBO..."), log.rfind("Load into VBO...")) << log;
    EXPECT_NE(log.find("[INFO]      Load 1 faces... (with 0 rest)\n"), std::string::npos) << log;
    SGCamera::instance().draw({.pass = RenderPass::Color, .options = {.useVBO = GetParam()}});
    EXPECT_EQ(pixelAt(-1.5f, -0.3f), kRed);
    EXPECT_EQ(pixelAt(1.5f, -0.3f), kRed);
    EXPECT_EQ(pixelAt(0.0f, 0.8f), kBlack);
    EXPECT_EQ(pixelAt(-1.5f, 1.5f), kBlack);
    // The caches tell the truth about what is bound.
    EXPECT_EQ(boundBuffer(GL_ARRAY_BUFFER_BINDING), static_cast<int>(GameManager::instance().currentArrayBuffer));
    EXPECT_EQ(boundBuffer(GL_ELEMENT_ARRAY_BUFFER_BINDING), static_cast<int>(GameManager::instance().currentElementBuffer));
    EXPECT_EQ(boundBuffer(GL_CURRENT_PROGRAM), static_cast<int>(GameManager::instance().currentProgram));
    if (!GetParam()) {
        EXPECT_EQ(GameManager::instance().currentArrayBuffer, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SGMeshPathGLTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "BufferObjects" : "VertexArrays"; });

TEST_F(SGMeshGLTest, BufferHoldsVerticesNormalsAndTextureVerticesInBlocks) {
    const struct {
        const char* model;
        int vertices, normals, textureVertices;
    } cases[] = {{"quad", 6, 6, 6}, {"normals", 3, 3, 0}, {"triangle", 3, 0, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.model);
        SGModel* model = load(row.model);
        place(model, {0.0f});
        const SGSubModel& part = *model->subModels().at(0);
        ASSERT_NE(part.arrayBuffer, 0u);
        glBindBuffer(GL_ARRAY_BUFFER, part.arrayBuffer);
        int size = 0;
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        EXPECT_EQ(size, 12 * (row.vertices + row.normals) + 8 * row.textureVertices);
        std::vector<float> stored(static_cast<size_t>(size) / 4);
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, size, stored.data());
        std::vector<float> expected;
        for (const auto& v : part.geometry.vertices) expected.insert(expected.end(), {v.x, v.y, v.z});
        for (const auto& n : part.geometry.normals) expected.insert(expected.end(), {n.x, n.y, n.z});
        for (const auto& t : part.geometry.textureVertices) expected.insert(expected.end(), {t.x, t.y});
        EXPECT_EQ(stored, expected);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, part.elementBuffer);
        std::vector<uint32_t> indices(static_cast<size_t>(row.vertices));
        glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, 4 * row.vertices, indices.data());
        std::vector<uint32_t> counting(indices.size());
        for (size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<uint32_t>(i);
        EXPECT_EQ(indices, counting);
        EXPECT_EQ(part.geometry.indices, counting);
        glBindBuffer(GL_ARRAY_BUFFER, GameManager::instance().currentArrayBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GameManager::instance().currentElementBuffer);
    }
}

TEST_F(SGMeshGLTest, CullingSkipsAModelBehindTheCamera) {
    SGModel* model = load("triangle");
    const struct {
        const char* name;
        float z;
        bool culling;
        int primitives;
    } cases[] = {{"in front", 0.0f, true, 1}, {"behind, culled", 6.0f, true, 0}, {"behind, culling off", 6.0f, false, 1}};
    SGMesh* mesh = place(model, {0.0f}).front();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        mesh->setTransformation(glm::translate(glm::mat4(1.0f), {0, 0, row.z}));
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        SGCamera::instance().draw({.pass = RenderPass::Color, .options = {.frustumCulling = row.culling}});
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint primitives = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
        glDeleteQueries(1, &query);
        EXPECT_EQ(static_cast<int>(primitives), row.primitives);
    }
}

TEST_F(SGMeshGLTest, FrontSignKeepsTheWinding) {
    vex::platform::BindingCache::instance().enable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    // Written counter-clockwise towards the camera with normals: reversed, so its back faces the camera.
    SGModel* model = load("normals");
    place(model, {0.0f});
    SGCamera::instance().draw({.pass = RenderPass::Color});
    EXPECT_EQ(pixelAt(0.0f, -0.3f), kBlack);

    work->write("models/front.obj", kTriangleWithNormals);
    SGModel* front = load("front");
    front->markFront();
    place(front, {0.0f});
    SGCamera::instance().draw({.pass = RenderPass::Color});
    EXPECT_EQ(pixelAt(0.0f, -0.3f), kRed);
}

TEST_F(SGMeshGLTest, DepthAndShadowPassesDrawWithTheGamePrograms) {
    auto& game = GameManager::instance();
    game.outlineProgram = vex::loader::ShaderLoader::instance().getProgram("white", "white", "");
    SGCamera::instance().registerProgram(game.outlineProgram);
    SGModel* model = load("triangle");
    place(model, {1.5f});
    SGCamera::instance().draw({.pass = RenderPass::Depth, .outlineProgram = game.outlineProgram});
    EXPECT_EQ(pixelAt(1.5f, -0.3f), kWhite);
    EXPECT_EQ(pixelAt(-1.5f, -0.3f), kBlack);
    EXPECT_EQ(game.currentProgram, game.outlineProgram);

    target->clear();
    game.shadowmapProgram = vex::loader::ShaderLoader::instance().getProgram("plain", "plain", "");
    game.useProgram(game.shadowmapProgram);
    // Without a camera the mesh matrix alone places the triangle: clip x from 0.5 to 2.5.
    SGCamera::instance().drawGeometry({.shadowmapProgram = game.shadowmapProgram});
    EXPECT_EQ(pixelAt(2.4f, -2.4f), kWhite);
    EXPECT_EQ(pixelAt(-1.5f, -1.5f), kBlack);
}

TEST_F(SGMeshGLTest, PhysicsReadsCountAllParts) {
    SGModel* model = load("parts");
    place(model, {2.0f});
    ASSERT_EQ(model->subModels().size(), 2u);
    EXPECT_EQ(model->vertexCount(), 9);
    EXPECT_EQ(model->triangleCount(), 3);
    std::unique_ptr<uint32_t[]> indices(model->triangleIndices());
    EXPECT_EQ(std::vector<uint32_t>(indices.get(), indices.get() + 9), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    std::unique_ptr<float[]> vertices(model->worldVertices());
    EXPECT_EQ(vertices[0], 1.0f); // (-1, -1, 0) moved by 2 along x
    EXPECT_EQ(vertices[1], -1.0f);
    EXPECT_EQ(model->worldBox(), (std::array<float, 6>{1, -1, 0, 3, 1, 0}));
    const unsigned buffer = model->subModels()[1]->arrayBuffer;
    ASSERT_TRUE(glIsBuffer(buffer));
    SGCamera::instance().draw({.pass = RenderPass::Color});
    testing::internal::CaptureStderr();
    ModelLoader::instance().deleteModels();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[INFO]      VBO deleted\n"), std::string::npos);
    EXPECT_FALSE(glIsBuffer(buffer));
    EXPECT_EQ(GameManager::instance().currentArrayBuffer, 0u);
    EXPECT_EQ(GameManager::instance().currentElementBuffer, 0u);
}

} // namespace
