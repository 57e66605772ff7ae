// Light uniforms reaching a real program, read back with glGetUniform; "time" at set timer values.
#include "scenegraph/SGDirectionalLight.h"
#include "scenegraph/SGGroup.h"
#include "scenegraph/ShaderLoader.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <memory>

using vex::loader::ShaderLoader;
using vex::scenegraph::SGDirectionalLight;
using vex::scenegraph::SGGroup;
using vex::scenegraph::SGPointLight;

namespace {

const char* kLitVertex = R"(#version 330 compatibility
layout(location = 0) in vec3 vertex;
uniform vec3 lightPosition;
uniform vec4 lightColor;
uniform mat4 lightTransformation;
uniform int time;
uniform vec3 lightDirection;
out vec4 shade;
void main() {
    gl_Position = lightTransformation * vec4(vertex + lightPosition + lightDirection, 1.0);
    shade = lightColor * float(time);
}
)";

const char* kLitFragment = R"(#version 330 compatibility
in vec4 shade;
out vec4 FragColor;
void main() { FragColor = shade; }
)";

const char* kUnlitVertex = R"(#version 330 compatibility
layout(location = 0) in vec3 vertex;
uniform mat4 model;
void main() { gl_Position = model * vec4(vertex, 1.0); }
)";

const char* kUnlitFragment = R"(#version 330 compatibility
out vec4 FragColor;
void main() { FragColor = vec4(1.0); }
)";

template <typename T>
T readFloats(unsigned program, const char* name) {
    T value(0.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name), glm::value_ptr(value));
    return value;
}

int readTime(unsigned program) {
    int value = -1;
    glGetUniformiv(program, glGetUniformLocation(program, "time"), &value);
    return value;
}

} // namespace

class SGLightGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        work.write("shader/lit.vertex", kLitVertex);
        work.write("shader/lit.fragment", kLitFragment);
        work.write("shader/unlit.vertex", kUnlitVertex);
        work.write("shader/unlit.fragment", kUnlitFragment);
        lit = ShaderLoader::instance().getProgram("lit", "lit", "");
        unlit = ShaderLoader::instance().getProgram("unlit", "unlit", "");
    }
    void TearDown() override {
        glUseProgram(0);
        GLTest::TearDown();
    }

    vex::testing::ScopedWorkDir work;
    unsigned lit = 0, unlit = 0;
};

TEST_F(SGLightGLTest, PointLightUnderTranslatedGroupFeedsItsUniforms) {
    SGGroup group;
    auto* light = new SGPointLight();
    group.addChild(light);
    light->setPosition(1, 2, 3);
    light->setColour(1.0, 0.5, 0.25, 0.75);
    light->addProgram(lit);
    light->addProgram(unlit);
    group.setTransformation(glm::translate(glm::mat4(1.0f), {10.0f, 0.0f, 0.0f}));
    group.init();

    ASSERT_EQ(light->getPointLightUniforms().size(), 1u) << "a program without light uniforms is left out";
    const auto& locations = light->getPointLightUniforms().at(lit);
    EXPECT_EQ(locations.lightPosition, glGetUniformLocation(lit, "lightPosition"));
    EXPECT_EQ(locations.lightColor, glGetUniformLocation(lit, "lightColor"));
    EXPECT_EQ(locations.lightTransformation, glGetUniformLocation(lit, "lightTransformation"));
    EXPECT_EQ(locations.time, glGetUniformLocation(lit, "time"));

    glUseProgram(lit);
    SGPointLight::setLightUniformsAll(lit);
    SGPointLight::setLightTransformationAll(lit);
    EXPECT_EQ(readFloats<glm::vec3>(lit, "lightPosition"), glm::vec3(11.0f, 2.0f, 3.0f));
    EXPECT_EQ(readFloats<glm::vec4>(lit, "lightColor"), glm::vec4(1.0f, 0.5f, 0.25f, 0.75f));
    EXPECT_EQ(readFloats<glm::mat4>(lit, "lightTransformation"), *light->getLightTransformation());
    EXPECT_EQ(readFloats<glm::vec3>(lit, "lightDirection"), glm::vec3(0.0f)) << "a point light has no direction";

    glUseProgram(unlit);
    SGPointLight::setLightUniformsAll(unlit); // nothing registered for it: no call, no GL error
    SGPointLight::setLightTransformationAll(unlit);
    group.cleanup();
}

TEST_F(SGLightGLTest, TimeCountsTenStepsASecond) {
    SGPointLight light;
    light.addProgram(lit);
    glUseProgram(lit);
    const std::pair<double, int> cases[] = {{3.25, 7}, {2.5, 0}, {0.05, 0}, {2.43, 24}, {61.0, 10}};
    for (auto [seconds, step] : cases) {
        SCOPED_TRACE(seconds);
        glfwSetTime(seconds);
        light.setLightUniforms(lit);
        EXPECT_EQ(readTime(lit), step);
    }
}

TEST_F(SGLightGLTest, DirectionalLightAddsItsDirection) {
    SGDirectionalLight light;
    light.setPosition(0, 0, 30);
    light.setTarget({0, 0, 0});
    light.addProgram(lit);
    light.addProgram(unlit);
    light.addProgram(lit);
    light.init();
    light.updateTransformation();
    ASSERT_EQ(light.getDirectionalLightUniforms().size(), 1u);
    EXPECT_EQ(light.getDirectionalLightUniforms().at(lit).lightDirection, glGetUniformLocation(lit, "lightDirection"));

    glUseProgram(lit);
    light.setLightUniforms(lit);
    light.setLightTransformationUniform(lit);
    EXPECT_EQ(readFloats<glm::vec3>(lit, "lightDirection"), glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(readFloats<glm::vec3>(lit, "lightPosition"), glm::vec3(0.0f, 0.0f, 30.0f));
    EXPECT_EQ(readFloats<glm::mat4>(lit, "lightTransformation"), *light.getLightTransformation());
}

TEST_F(SGLightGLTest, RegistryOrderDecidesWhatTheProgramKeeps) {
    auto first = std::make_unique<SGPointLight>();
    auto second = std::make_unique<SGDirectionalLight>();
    first->setPosition(1, 1, 1);
    second->setPosition(2, 2, 2);
    second->setDirection({1, 0, 0});
    for (SGPointLight* light : SGPointLight::registry()) {
        light->addProgram(lit);
        light->init();
        light->updateTransformation();
    }
    second->addProgram(lit); // the directional part, on the light's own type
    glUseProgram(lit);
    SGPointLight::setLightUniformsAll(lit);
    SGPointLight::setLightTransformationAll(lit);
    EXPECT_EQ(readFloats<glm::vec3>(lit, "lightPosition"), glm::vec3(2.0f));
    EXPECT_EQ(readFloats<glm::vec3>(lit, "lightDirection"), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(readFloats<glm::mat4>(lit, "lightTransformation"), *second->getLightTransformation());

    second.reset();
    SGPointLight::setLightUniformsAll(lit);
    EXPECT_EQ(readFloats<glm::vec3>(lit, "lightPosition"), glm::vec3(1.0f)) << "a deleted light sets nothing";
}
