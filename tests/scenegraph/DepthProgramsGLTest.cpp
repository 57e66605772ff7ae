// The game's shadow-map and outline programs drawing real depth with the matrices of a light and the camera.
#include "core/GameManager.h"
#include "platform/BindingCache.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGDirectionalLight.h"
#include "scenegraph/ShaderLoader.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <filesystem>
#include <functional>

using vex::scenegraph::SGCamera;
using vex::scenegraph::SGDirectionalLight;
using vex::scenegraph::SGObject;
using vex::scenegraph::SGPointLight;

namespace {

constexpr int kSize = 64;

// A depth-only target like the shadow map.
class DepthTarget {
public:
    DepthTarget() {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &frameBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glViewport(0, 0, kSize, kSize);
        vex::platform::BindingCache::instance().enable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        vex::platform::BindingCache::instance().disable(GL_CULL_FACE);
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    ~DepthTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &frameBuffer);
        glDeleteTextures(1, &texture);
    }
    bool complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }
    float depthAtCentre() const {
        float depth = -1.0f;
        glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }

private:
    GLuint texture = 0, frameBuffer = 0;
};

// A 40 × 40 square in the plane z = height, drawn from client memory through attribute 0 ("vertex").
void drawSquare(unsigned program, float height) {
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, height});
    glUniformMatrix4fv(glGetUniformLocation(program, "model"), 1, GL_FALSE, glm::value_ptr(model));
    const std::array<float, 18> corners = {-20, -20, 0, 20, -20, 0, 20, 20, 0, -20, -20, 0, 20, 20, 0, -20, 20, 0};
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, corners.data());
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisableVertexAttribArray(0);
}

// Window depth of a point at eye distance d for the projection near n, far f.
float expectedDepth(float d, float n, float f) {
    const float ndc = ((f + n) / (f - n) * d - 2.0f * f * n / (f - n)) / d;
    return (ndc + 1.0f) * 0.5f;
}

} // namespace

class DepthProgramsGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        for (const char* file : {"shadowmapShader.vertex", "shadowmapShader.fragment", "outlineShader.vertex",
                                 "outlineShader.fragment"}) {
            std::filesystem::create_directories(work.path() / "shader");
            std::filesystem::copy_file(std::string(GRUMBIT_SOURCE_DIR) + "/data/shader/" + file,
                                       work.path() / "shader" / file);
        }
    }
    void TearDown() override {
        vex::game::GameManager::instance().useProgram(0);
        GLTest::TearDown();
    }

    unsigned load(const char* name) { return vex::loader::ShaderLoader::instance().getProgram(name, name, ""); }

    vex::testing::ScopedWorkDir work;
};

struct ShadowCase {
    const char* name;
    std::function<std::unique_ptr<SGPointLight>()> makeLight;
    float groundDistance; // from the light to the ground along its view
};

TEST_F(DepthProgramsGLTest, ShadowProgramSeesTheGroundFromTheLight) {
    const ShadowCase cases[] = {
        {"point light 10 above", [] {
             auto light = std::make_unique<SGPointLight>();
             light->setPosition(0, 0, 10);
             return light;
         }, 10.0f},
        {"directional light aimed at the origin", [] {
             auto light = std::make_unique<SGDirectionalLight>();
             light->setPosition(3, -4, 12);
             light->setTarget({0, 0, 0});
             return std::unique_ptr<SGPointLight>(std::move(light));
         }, 13.0f},
    };
    const unsigned shadow = load("shadowmapShader");
    for (const ShadowCase& row : cases) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<SGPointLight> light = row.makeLight();
        light->init();
        light->updateTransformation();
        light->addProgram(shadow);
        DepthTarget target;
        ASSERT_TRUE(target.complete());
        vex::game::GameManager::instance().useProgram(shadow);
        SGPointLight::setLightTransformationAll(shadow);
        drawSquare(shadow, 30.0f); // above (behind) the light: not in its map
        EXPECT_EQ(target.depthAtCentre(), 1.0f);
        drawSquare(shadow, 0.0f);
        // The centre texel lies half a texel off the axis; on slanted ground that shifts its depth a little.
        EXPECT_NEAR(target.depthAtCentre(), expectedDepth(row.groundDistance, 0.5f, 1000.0f), 1e-3f);
    }
}

TEST_F(DepthProgramsGLTest, OutlineProgramWritesDepthSeenByTheCamera) {
    const unsigned outline = load("outlineShader");
    SGCamera& camera = SGCamera::instance();
    camera.setChild(new SGObject());
    camera.setProjection(glm::perspective(60.0f * 0.017453293f, 1.0f, 0.01f, 1000.0f));
    camera.setView(glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0)));
    camera.draw({.pass = vex::scenegraph::RenderPass::Color});
    camera.registerProgram(outline);
    DepthTarget target;
    ASSERT_TRUE(target.complete());
    vex::game::GameManager::instance().useProgram(outline);
    camera.bindMatrices(outline);
    drawSquare(outline, 0.0f);
    EXPECT_NEAR(target.depthAtCentre(), expectedDepth(5.0f, 0.01f, 1000.0f), 1e-5f);
}
