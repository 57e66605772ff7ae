// The level's sky program: compiles with the names the renderer binds, shows the horizon colour of the
// painted picture and stays behind whatever was drawn before it.
#include "platform/BindingCache.h"
#include "scenegraph/BakedSky.h"
#include "scenegraph/ShaderLoader.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <filesystem>

namespace {

class SkyShaderGLTest : public vex::testing::GLTest {};

TEST_F(SkyShaderGLTest, PaintsTheHorizonBehindTheLevel) {
    vex::testing::ScopedWorkDir work;
    std::filesystem::create_directories("shader");
    for (const char* file : {"sky.vertex", "sky.fragment", "skyPicture.vertex", "skyPicture.fragment"})
        std::filesystem::copy_file(std::filesystem::path(GRUMBIT_SOURCE_DIR) / "data/shader" / file,
                                   std::filesystem::path("shader") / file);
    GLuint program = vex::loader::ShaderLoader::instance().getProgram("sky", "sky", "");
    ASSERT_NE(program, 0u);
    EXPECT_EQ(glGetAttribLocation(program, "vertex"), 0);
    GLint camera = glGetUniformLocation(program, "camera");
    GLint model = glGetUniformLocation(program, "model");
    GLint skyMap = glGetUniformLocation(program, "SkyMap");
    ASSERT_NE(camera, -1);
    ASSERT_NE(model, -1);
    ASSERT_NE(skyMap, -1);

    const int width = 320, height = 240;
    glViewport(0, 0, width, height);
    vex::platform::BindingCache::instance().enable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    vex::platform::BindingCache::instance().disable(GL_CULL_FACE);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Something of the level on the left half, at mid depth.
    glUseProgram(0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glVertex3f(-0.2f, -1.0f, 0.0f);
    glVertex3f(-0.2f, 1.0f, 0.0f);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();

    // A wall of the dome straight ahead, looking level along +y.
    vex::platform::BindingCache::instance().bindTexture(5, GL_TEXTURE_CUBE_MAP,
                                                        vex::scenegraph::BakedSky::instance().cubeMap(height));
    glUseProgram(program);
    glUniform1i(skyMap, 5);
    glm::mat4 view = glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
    glm::mat4 cameraMatrix = glm::perspective(glm::radians(60.0f), 4.0f / 3.0f, 0.01f, 1000.0f) * view;
    glm::mat4 identity(1.0f);
    glUniformMatrix4fv(camera, 1, GL_FALSE, glm::value_ptr(cameraMatrix));
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(identity));
    const float wall[] = {-40, 20, -40, 40, 20, -40, 40, 20, 40, -40, 20, -40, 40, 20, 40, -40, 20, 40};
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, wall);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisableVertexAttribArray(0);
    glUseProgram(0);
    glFinish();
    vex::platform::BindingCache::instance().bindTexture(5, GL_TEXTURE_CUBE_MAP, 0);
    vex::scenegraph::BakedSky::instance().release();

    unsigned char centre[4] = {}, left[4] = {};
    glReadPixels(width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    glReadPixels(width / 8, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
    EXPECT_NEAR(centre[0], 0.72 * 255, 6);
    EXPECT_NEAR(centre[1], 0.90 * 255, 6);
    EXPECT_NEAR(centre[2], 255, 3);
    EXPECT_EQ(left[0], 0) << "the sky must not cover what is nearer";
    EXPECT_EQ(left[1], 255);
    float depth = 0.0f;
    glReadPixels(width / 2, height / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_FLOAT_EQ(depth, 1.0f) << "the sky is drawn at the far plane";
}

} // namespace
