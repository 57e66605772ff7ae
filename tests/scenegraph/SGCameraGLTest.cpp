// Camera matrices reaching real programs: registration by uniform names, upload read back with glGetUniform.
#include "loader/MaterialLoader.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGMaterial.h"
#include "scenegraph/ShaderLoader.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

using vex::loader::ShaderLoader;
using vex::scenegraph::SGCamera;
using vex::scenegraph::SGObject;
using vex::scenegraph::ShaderCameraMatrix;

namespace {

std::string vertexSource(const std::string& uniforms, const std::string& product) {
    return "#version 330 compatibility\nlayout(location = 0) in vec3 vertex;\n" + uniforms +
           "void main() { gl_Position = " + product + " * vec4(vertex, 1.0); }\n";
}

glm::mat4 readMatrix(unsigned program, const char* name) {
    glm::mat4 value(0.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name), glm::value_ptr(value));
    return value;
}

} // namespace

class SGCameraGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        work.write("shader/all.vertex", vertexSource("uniform mat4 extrinsic, camera, orthogonal;\n",
                                                     "orthogonal * camera * extrinsic"));
        work.write("shader/again.vertex", vertexSource("uniform mat4 orthogonal, camera, extrinsic;\n",
                                                       "extrinsic * camera * orthogonal"));
        work.write("shader/cameraOnly.vertex", vertexSource("uniform mat4 camera;\n", "camera"));
        work.write("shader/none.vertex", vertexSource("uniform mat4 model;\n", "model"));
        work.write("shader/eye.vertex", vertexSource("uniform vec3 eyePosition;\n", "mat4(eyePosition.x + eyePosition.z)"));
        work.write("shader/plain.fragment", "#version 330 compatibility\nout vec4 FragColor;\n"
                                            "void main() { FragColor = vec4(1.0); }\n");
        camera.setChild(new SGObject());
        camera.setProjection(glm::perspective(glm::radians(60.0f), 4.0f / 3.0f, 0.01f, 1000.0f));
        camera.setView(glm::lookAt(glm::vec3(5, -5, 3), glm::vec3(0, 0, 0), glm::vec3(0, 0, 1)));
        camera.draw({.pass = vex::scenegraph::RenderPass::Color});
    }

    unsigned program(const char* vertex) { return ShaderLoader::instance().getProgram(vertex, "plain", ""); }

    vex::testing::ScopedWorkDir work;
    SGCamera& camera = SGCamera::instance();
};

TEST_F(SGCameraGLTest, RegistersProgramsThatHaveAnyCameraUniform) {
    const unsigned all = program("all"), cameraOnly = program("cameraOnly"), none = program("none");
    camera.registerProgram(all);
    camera.registerProgram(cameraOnly);
    camera.registerProgram(none);
    camera.registerProgram(none);
    const auto& uniforms = camera.getUniforms();
    ASSERT_EQ(uniforms.size(), 2u);
    const ShaderCameraMatrix& allLocations = uniforms.at(all);
    EXPECT_EQ(allLocations.extrinsic, glGetUniformLocation(all, "extrinsic"));
    EXPECT_EQ(allLocations.camera, glGetUniformLocation(all, "camera"));
    EXPECT_EQ(allLocations.orthogonal, glGetUniformLocation(all, "orthogonal"));
    EXPECT_NE(allLocations.extrinsic, -1);
    const ShaderCameraMatrix& onlyLocations = uniforms.at(cameraOnly);
    EXPECT_EQ(onlyLocations.extrinsic, -1);
    EXPECT_EQ(onlyLocations.camera, glGetUniformLocation(cameraOnly, "camera"));
    EXPECT_EQ(onlyLocations.orthogonal, -1);
    EXPECT_EQ(uniforms.count(none), 0u);
}

TEST_F(SGCameraGLTest, BindUploadsViewCameraAndIdentity) {
    const unsigned all = program("all"), cameraOnly = program("cameraOnly");
    camera.registerProgram(all);
    camera.registerProgram(cameraOnly);
    glUseProgram(all);
    camera.bindMatrices(all);
    EXPECT_EQ(readMatrix(all, "extrinsic"), camera.getView());
    EXPECT_EQ(readMatrix(all, "camera"), camera.getProjection() * camera.getView());
    EXPECT_EQ(readMatrix(all, "orthogonal"), glm::mat4(1.0f));
    glUseProgram(cameraOnly);
    camera.bindMatrices(cameraOnly);
    EXPECT_EQ(readMatrix(cameraOnly, "camera"), camera.getCameraMatrix());
    glUseProgram(0);
}

TEST_F(SGCameraGLTest, EyePositionIsWhereTheViewLooksFrom) {
    const unsigned eye = program("eye");
    camera.registerProgram(eye);
    ASSERT_EQ(camera.getUniforms().count(eye), 1u) << "an eye position alone is a camera uniform";
    glUseProgram(eye);
    camera.bindMatrices(eye);
    glm::vec3 position(0.0f);
    glGetUniformfv(eye, glGetUniformLocation(eye, "eyePosition"), glm::value_ptr(position));
    EXPECT_NEAR(glm::distance(position, glm::vec3(5, -5, 3)), 0.0f, 1e-4f);
    glUseProgram(0);
}

TEST_F(SGCameraGLTest, UnregisteredProgramReceivesNothing) {
    const unsigned again = program("again");
    glUseProgram(again);
    camera.bindMatrices(again);
    EXPECT_EQ(readMatrix(again, "camera"), glm::mat4(0.0f));
    EXPECT_EQ(readMatrix(again, "extrinsic"), glm::mat4(0.0f));
    glUseProgram(0);
}

TEST_F(SGCameraGLTest, InitRegistersTheProgramsOfAllMaterials) {
    const unsigned all = program("all"), cameraOnly = program("cameraOnly"), none = program("none");
    auto& materials = vex::loader::MaterialLoader::instance();
    materials.newMaterial("grass")->program = all;
    materials.newMaterial("bark")->program = cameraOnly;
    materials.newMaterial("stone")->program = all;
    materials.newMaterial("glass")->program = none;
    materials.newMaterial("unshaded")->program = 0; // asks GL nothing: TearDown sees no error
    camera.init();
    const auto& uniforms = camera.getUniforms();
    EXPECT_EQ(uniforms.size(), 2u);
    EXPECT_EQ(uniforms.count(all), 1u);
    EXPECT_EQ(uniforms.count(cameraOnly), 1u);
}
