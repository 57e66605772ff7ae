// The toon material program with the staged ramp and mushroom: a shadow pass and a colour pass into a
// small frame buffer, judged by the colours read back (flat bands on the cap, the cap's shadow on the
// ground).
#include "OffscreenTarget.h"
#include "core/GameManager.h"
#include "loader/MaterialLoader.h"
#include "loader/ModelLoader.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGDirectionalLight.h"
#include "scenegraph/SGFBO.h"
#include "scenegraph/SGGroup.h"
#include "scenegraph/SGMesh.h"
#include "scenegraph/ShaderLoader.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

using vex::game::GameManager;
using vex::scenegraph::SGCamera;

namespace {

constexpr int kSize = 160;
const char* const kGround = "mtllib ground.mtl\nv -3 -3 0\nv 3 -3 0\nv 3 3 0\nv -3 3 0\nvn 0 0 1\nusemtl ground\n"
                            "f 1//1 4//1 3//1 2//1\n";

class ToonShaderGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        work = std::make_unique<vex::testing::ScopedWorkDir>();
        for (const char* file : {"shader/toon.vertex", "shader/toon.fragment", "shader/shadowmapShader.vertex",
                                 "shader/shadowmapShader.fragment", "models/mushroom.obj", "models/mushroom.mtl",
                                 "images/cartoon.png"})
            work->copyFromGame(file);
        work->write("models/ground.obj", kGround);
        work->write("models/ground.mtl", "newmtl ground\nKd 0.3 0.8 0.3\nshader(toon)\n");
    }

    std::unique_ptr<vex::testing::ScopedWorkDir> work;
};

using Pixel = std::array<int, 3>;

TEST_F(ToonShaderGLTest, MushroomGetsFlatBandsAndCastsAShadow) {
    auto& game = GameManager::instance();
    auto& renderer = vex::scenegraph::SGFBO::instance();
    auto& camera = SGCamera::instance();
    renderer.initShadowMap();

    auto* group = new vex::scenegraph::SGGroup();
    group->addChild(new vex::scenegraph::SGMesh(vex::loader::ModelLoader::instance().load("mushroom")));
    group->addChild(new vex::scenegraph::SGMesh(vex::loader::ModelLoader::instance().load("ground")));
    camera.setChild(group);
    std::vector<unsigned> programs;
    vex::loader::MaterialLoader::instance().collectPrograms(programs);
    game.shadowmapProgram = vex::loader::ShaderLoader::instance().getProgram("shadowmapShader", "shadowmapShader", "");
    // A low sun in the east: the shadow falls west of the mushroom.
    vex::scenegraph::SGDirectionalLight light;
    light.setPosition(4, -1, 3);
    light.setTarget({0, 0, 0});
    light.setColour(1, 1, 1, 1);
    light.addProgram(game.shadowmapProgram);
    for (unsigned program : programs) {
        camera.registerProgram(program);
        light.addProgram(program);
    }
    light.init();
    light.updateTransformation();
    camera.setViewVolume(glm::radians(22.5f), 0.1f, 50.0f, 1.0f);
    camera.setProjection(glm::perspective(glm::radians(45.0f), 1.0f, 0.1f, 50.0f));
    camera.setView(glm::lookAt(glm::vec3(0.3f, -3.6f, 2.0f), glm::vec3(-0.4f, 0.0f, 0.35f), glm::vec3(0, 0, 1)));
    camera.init();

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    renderer.beginShadowPass();
    game.useProgram(game.shadowmapProgram);
    vex::scenegraph::SGPointLight::setLightTransformationAll(game.shadowmapProgram);
    camera.drawGeometry();
    renderer.endShadowPass();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glCullFace(GL_BACK);

    vex::testing::OffscreenTarget target(kSize);
    camera.draw(1);

    const std::vector<unsigned char> rgba = target.pixels();
    auto pixelAt = [&](glm::vec3 world) {
        glm::vec4 clip = camera.getCameraMatrix() * glm::vec4(world, 1.0f);
        int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kSize), y = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * kSize);
        const unsigned char* p = &rgba[4 * static_cast<size_t>(y * kSize + x)];
        return Pixel{p[0], p[1], p[2]};
    };

    // The cap: red in the four flat bands of the ramp, not a smooth gradient.
    std::map<int, int> capLevels;
    int capPixels = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        if (rgba[i] > 60 && rgba[i + 1] * 3 < rgba[i] && rgba[i + 2] * 3 < rgba[i]) {
            ++capLevels[rgba[i]];
            ++capPixels;
        }
    }
    ASSERT_GT(capPixels, kSize * kSize / 40);
    std::vector<int> counts;
    for (const auto& [level, count] : capLevels) counts.push_back(count);
    std::sort(counts.rbegin(), counts.rend());
    int mostCommon = 0;
    for (size_t i = 0; i < std::min<size_t>(4, counts.size()); ++i) mostCommon += counts[i];
    EXPECT_GE(counts.size(), 2u) << "the cap has a lit and an unlit side";
    EXPECT_GT(mostCommon, capPixels * 85 / 100) << "four bands cover the cap";

    // The ground: lit green away from the mushroom, the darkest band in its shadow.
    Pixel lit = pixelAt({1.3f, -1.0f, 0.0f}), shadowed = pixelAt({-1.1f, 0.3f, 0.0f});
    EXPECT_GT(lit[1], 150);
    EXPECT_LT(lit[0], lit[1]);
    EXPECT_LT(shadowed[1], lit[1] * 3 / 4);
    EXPECT_GT(shadowed[1], 40) << "a shadow keeps its colour";

    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

} // namespace
