// The toon material program with the staged ramp and mushroom: a shadow pass and a colour pass into a
// small frame buffer, judged by the colours read back (flat bands on the cap, the cap's shadow on the
// ground).
#include "OffscreenTarget.h"
#include "core/GameManager.h"
#include "hud/MealCue.h"
#include "loader/MaterialLoader.h"
#include "loader/ModelLoader.h"
#include "platform/BindingCache.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGDirectionalLight.h"
#include "scenegraph/SGFBO.h"
#include "scenegraph/SGGroup.h"
#include "scenegraph/SGMesh.h"
#include "scenegraph/ShaderLoader.h"
#include "scenegraph/ShadowPass.h"
#include "scenegraph/TextureLoader.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using vex::game::GameManager;
using vex::scenegraph::SGCamera;

namespace {

constexpr int kSize = 160;
using Pixel = std::array<int, 3>;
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

    // The models side by side under a sun at sunPosition shining on sunTarget, seen from eye looking at
    // target; every material program gets the camera's matrices and the sun.
    void buildScene(std::initializer_list<const char*> models, glm::vec3 sunPosition, glm::vec3 eye, glm::vec3 target,
                    glm::vec3 sunTarget = glm::vec3(0.0f)) {
        auto& game = GameManager::instance();
        auto& camera = SGCamera::instance();
        vex::scenegraph::SGFBO::instance().initShadowMap();
        auto* group = new vex::scenegraph::SGGroup();
        meshes.clear();
        for (const char* model : models) {
            meshes.push_back(new vex::scenegraph::SGMesh(vex::loader::ModelLoader::instance().load(model)));
            group->addChild(meshes.back());
        }
        camera.setChild(group);
        std::vector<unsigned> programs;
        vex::loader::MaterialLoader::instance().collectPrograms(programs);
        game.shadowmapProgram =
            vex::loader::ShaderLoader::instance().getProgram("shadowmapShader", "shadowmapShader", "");
        light = std::make_unique<vex::scenegraph::SGDirectionalLight>();
        light->setPosition(sunPosition.x, sunPosition.y, sunPosition.z);
        light->setTarget(sunTarget);
        light->setColour(1, 1, 1, 1);
        light->addProgram(game.shadowmapProgram);
        for (unsigned program : programs) {
            camera.registerProgram(program);
            light->addProgram(program);
        }
        light->init();
        light->updateTransformation();
        camera.setViewVolume(glm::radians(22.5f), 0.1f, 50.0f, 1.0f);
        camera.setProjection(glm::perspective(glm::radians(45.0f), 1.0f, 0.1f, 50.0f));
        camera.setView(glm::lookAt(eye, target, glm::vec3(0, 0, 1)));
        camera.init();
    }

    // One frame read back: the shadow pass with what castShadows draws into the map, then the colour pass
    // with what drawColours draws.
    std::vector<unsigned char> renderFrame(const std::function<void()>& castShadows,
                                           const std::function<void()>& drawColours) {
        auto& game = GameManager::instance();
        auto& renderer = vex::scenegraph::SGFBO::instance();
        vex::platform::BindingCache::instance().enable(GL_DEPTH_TEST);
        vex::platform::BindingCache::instance().enable(GL_CULL_FACE);
        renderer.beginShadowPass();
        game.useProgram(game.shadowmapProgram);
        vex::scenegraph::SGPointLight::setLightTransformationAll(game.shadowmapProgram);
        castShadows();
        renderer.endShadowPass();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glCullFace(GL_BACK);
        vex::testing::OffscreenTarget picture(kSize);
        drawColours();
        std::vector<unsigned char> rgba = picture.pixels();
        vex::platform::BindingCache::instance().disable(GL_CULL_FACE);
        vex::platform::BindingCache::instance().disable(GL_DEPTH_TEST);
        return rgba;
    }

    // The shadow pass's context, with the game's shadow-map program; gathering into casters when given.
    static vex::scenegraph::DrawContext shadowContext(vex::scenegraph::ShadowPass* casters = nullptr) {
        return {.shadowmapProgram = GameManager::instance().shadowmapProgram, .shadowCasters = casters};
    }

    // The pixel of the frame where world lies, if in view.
    static std::optional<Pixel> pixelOf(const std::vector<unsigned char>& rgba, glm::vec3 world) {
        const glm::vec4 clip = SGCamera::instance().getCameraMatrix() * glm::vec4(world, 1.0f);
        const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kSize),
                  y = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * kSize);
        if (clip.w <= 0.0f || x < 0 || y < 0 || x >= kSize || y >= kSize) return std::nullopt;
        const unsigned char* p = &rgba[4 * static_cast<size_t>(y * kSize + x)];
        return Pixel{p[0], p[1], p[2]};
    }

    std::unique_ptr<vex::testing::ScopedWorkDir> work;
    std::unique_ptr<vex::scenegraph::SGDirectionalLight> light;
    std::vector<vex::scenegraph::SGMesh*> meshes; // in the order of the models, owned by the camera's group
};

TEST_F(ToonShaderGLTest, MushroomGetsFlatBandsAndCastsAShadow) {
    auto& camera = SGCamera::instance();
    // A low sun in the east: the shadow falls west of the mushroom.
    buildScene({"mushroom", "ground"}, {4, -1, 3}, {0.3f, -3.6f, 2.0f}, {-0.4f, 0.0f, 0.35f});

    const std::vector<unsigned char> rgba = renderFrame([&] { camera.drawGeometry(shadowContext()); }, [&] { camera.draw({.pass = vex::scenegraph::RenderPass::Color}); });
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
}

// The hard-edged highlight lies exactly where pow(cos, Ns) reaches one half, cos being the normal's part
// along the halfway vector of the sun and the eye.
TEST_F(ToonShaderGLTest, HighlightCoversWhereTheShininessPowerReachesOneHalf) {
    auto& camera = SGCamera::instance();
    constexpr float kShininess = 24.0f;
    work->write("models/ground.mtl", "newmtl ground\nKd 0.3 0.8 0.3\nKs 1 1 1\nNs 24\nshader(toon)\n");
    const glm::vec3 eye(0.0f, -3.6f, 2.0f), sun(0.0f, 3.0f, 4.0f);
    // The sun's mirror image in the ground, seen from the eye, is at (0, -2.1, 0).
    buildScene({"ground"}, sun, eye, {0.0f, -2.1f, 0.0f});

    // Nothing stands on the ground: the map is clear, all is lit.
    const std::vector<unsigned char> rgba = renderFrame([] {}, [&] { camera.draw({.pass = vex::scenegraph::RenderPass::Color}); });

    const glm::vec3 toSun = glm::normalize(sun);
    int highlighted = 0, plain = 0;
    for (float x = -1.0f; x <= 1.0f; x += 0.05f)
        for (float y = -3.0f; y <= -1.2f; y += 0.05f) {
            const glm::vec3 point(x, y, 0.0f);
            const float cosine = glm::normalize(toSun + glm::normalize(eye - point)).z;
            const float power = std::pow(cosine, kShininess);
            if (std::abs(power - 0.5f) < 0.02f) continue; // the edge may fall on either side of a pixel
            const glm::vec4 clip = camera.getCameraMatrix() * glm::vec4(point, 1.0f);
            const int px = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kSize),
                      py = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * kSize);
            if (px < 0 || py < 0 || px >= kSize || py >= kSize) continue;
            // The highlight adds 0.35 of white: the red of the green ground lifts by about 90.
            const int red = rgba[4 * static_cast<size_t>(py * kSize + px)];
            SCOPED_TRACE(::testing::Message() << "ground at " << x << ", " << y << ": power " << power);
            if (power > 0.5f) {
                ++highlighted;
                EXPECT_GT(red, 130);
            } else {
                ++plain;
                EXPECT_LT(red, 110);
            }
        }
    EXPECT_GT(highlighted, 10);
    EXPECT_GT(plain, 10);
}

// A meal that can be eaten now glows: its colour scaled by (1 + 0.4 e)(1 - 0.25 e) plus a quarter e of
// cream, and cream outright where the cosine between its normal and the way to the eye is at most e / 2.
// Without the cue it keeps its colour everywhere, even where its normal turns away from the eye (as on
// the outline of anything round).
TEST_F(ToonShaderGLTest, EdibleGlowBrightensAndRimsWhereTheViewGrazes) {
    auto& camera = SGCamera::instance();
    auto& cue = vex::hud::MealCue::instance();
    // The ground again, its normals leaning away from the eye.
    work->write("models/leaning.obj", "mtllib ground.mtl\nv -3 -3 0\nv 3 -3 0\nv 3 3 0\nv -3 3 0\nvn 0 0.98 0.2\n"
                                      "usemtl ground\nf 1//1 4//1 3//1 2//1\n");
    // The sun almost overhead lights the ground in the brightest band, without a highlight; the eye looks
    // across it, so the cosine to the eye falls from about 0.8 near it to about 0.2 at the far side.
    const glm::vec3 eye(0.0f, -3.6f, 1.5f), sun(0.0f, 1.0f, 4.0f);
    const glm::vec3 plain(0.3f, 0.8f, 0.3f), cream(1.0f, 0.96f, 0.72f);

    const struct {
        const char* name;
        const char* model;
        bool edible;
        float pulse; // seconds the cue's clock moves on before the frame
    } cases[] = {
        {"not edible", "ground", false, 0.0f},
        {"edible", "ground", true, 0.0f},
        {"edible half a pulse later", "ground", true, vex::hud::MealCue::kPeriod / 2.0f},
        {"not edible, turned away from the eye", "leaning", false, 0.0f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        buildScene({test.model}, sun, eye, {0.0f, 0.0f, 0.0f});
        cue.advance(test.pulse);
        float strength = 0.0f;
        const std::vector<unsigned char> rgba = renderFrame([] {}, [&] {
            const vex::hud::MealCue::Scope scope(test.edible);
            strength = cue.drawn();
            camera.draw({.pass = vex::scenegraph::RenderPass::Color});
        });
        if (test.edible) {
            ASSERT_GE(strength, vex::hud::MealCue::kLow);
        }
        const bool leaning = test.model == std::string("leaning");
        const glm::vec3 glowing = glm::min(plain * ((1.0f + 0.4f * strength) * (1.0f - 0.25f * strength)) +
                                               cream * (0.25f * strength),
                                           glm::vec3(1.0f));
        int rim = 0, inside = 0;
        for (float x = -1.5f; x <= 1.5f; x += 0.1f)
            for (float y = -2.8f; y <= 2.8f; y += 0.1f) {
                const glm::vec3 point(x, y, 0.0f);
                const float cosine = glm::normalize(eye - point).z;
                if (test.edible && std::abs(cosine - 0.5f * strength) < 0.02f) continue; // either side of a pixel
                const glm::vec4 clip = camera.getCameraMatrix() * glm::vec4(point, 1.0f);
                const int px = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kSize),
                          py = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * kSize);
                if (px < 1 || py < 1 || px >= kSize - 1 || py >= kSize - 1) continue;
                const bool onRim = test.edible && cosine < 0.5f * strength;
                (onRim ? rim : inside) += 1;
                const unsigned char* p = &rgba[4 * static_cast<size_t>(py * kSize + px)];
                SCOPED_TRACE(::testing::Message() << "ground at " << x << ", " << y << ": cosine " << cosine);
                if (leaning) {
                    // Lit in a dimmer band than the flat ground, green and nowhere cream.
                    EXPECT_GT(p[1], 100);
                    EXPECT_LT(p[0], p[1] / 2);
                    EXPECT_LT(p[2], p[1] / 2);
                    continue;
                }
                const glm::vec3 expected = onRim ? cream : glowing;
                for (int channel = 0; channel < 3; ++channel)
                    EXPECT_NEAR(p[channel], expected[channel] * 255.0f, 6.0f) << "channel " << channel;
            }
        EXPECT_GT(inside, 20);
        if (test.edible) {
            EXPECT_GT(rim, 20);
        }
    }
}

// The shadow pass draws only where the receivers in view look up the map, and clears only what it drew
// before: a shadow must still vanish with its caster, whatever the camera looked at in between.
TEST_F(ToonShaderGLTest, ShadowOfAGoneCasterNeverShows) {
    auto& renderer = vex::scenegraph::SGFBO::instance();
    auto& camera = SGCamera::instance();
    const glm::vec3 sun(4, -1, 3), eye(0.3f, -3.6f, 2.0f), target(-0.4f, 0.0f, 0.35f);
    buildScene({"mushroom", "ground"}, sun, eye, target);
    vex::scenegraph::SGMesh& mushroom = *meshes[0];
    vex::scenegraph::SGMesh& ground = *meshes[1];
    // Looking down at the east of the ground, far from where the mushroom's shadow falls.
    const glm::mat4 lookingAtShadow = glm::lookAt(eye, target, glm::vec3(0, 0, 1));
    const glm::mat4 lookingEast = glm::lookAt(glm::vec3(2.4f, -2.6f, 1.2f), glm::vec3(2.4f, -1.4f, 0.0f),
                                              glm::vec3(0, 0, 1));

    enum Caster { None, Mushroom };
    enum Shadows { Collected, Direct }; // through the level's shadow pass, or drawn straight over the map
    struct Frame {
        Caster caster;
        Shadows shadows;
        const glm::mat4* view;
    };
    // One frame: the shadow pass and then the colour pass of the ground and the caster, read back.
    vex::scenegraph::ShadowPass pass;
    auto drawFrame = [&](const Frame& frame) {
        camera.setView(*frame.view);
        camera.updateMatrices();
        return renderFrame(
            [&] {
                const vex::scenegraph::DrawContext context =
                    shadowContext(frame.shadows == Collected ? &pass : nullptr);
                pass.collect();
                if (frame.caster == Mushroom) mushroom.drawGeometry(context);
                ground.drawGeometry(context);
                if (frame.shadows == Collected) pass.draw(context);
            },
            [&] {
                if (frame.caster == Mushroom) mushroom.draw({.pass = vex::scenegraph::RenderPass::Color});
                ground.draw({.pass = vex::scenegraph::RenderPass::Color});
            });
    };
    // The ground where the mushroom's shadow falls, as seen while looking at it.
    auto shadowPixel = [&](const std::vector<unsigned char>& rgba) {
        const glm::vec4 clip = camera.getProjection() * lookingAtShadow * glm::vec4(-1.1f, 0.3f, 0.0f, 1.0f);
        const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kSize),
                  y = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * kSize);
        const unsigned char* p = &rgba[4 * static_cast<size_t>(y * kSize + x)];
        return Pixel{p[0], p[1], p[2]};
    };
    // Colours of the drawn pixels (the target clears to black) and how often each appears.
    auto colours = [](const std::vector<unsigned char>& rgba) {
        std::map<Pixel, int> counts;
        for (size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i] || rgba[i + 1] || rgba[i + 2]) ++counts[Pixel{rgba[i], rgba[i + 1], rgba[i + 2]}];
        return counts;
    };

    const struct {
        const char* name;
        std::vector<Frame> before; // the first draws the shadow, the others follow it
        Frame after;               // the shadow's place in view, without the caster
    } cases[] = {
        {"the next frame", {{Mushroom, Collected, &lookingAtShadow}}, {None, Collected, &lookingAtShadow}},
        {"after a frame looking away",
         {{Mushroom, Collected, &lookingAtShadow}, {None, Collected, &lookingEast}},
         {None, Collected, &lookingAtShadow}},
        {"after a shadow drawn over the whole map", {{Mushroom, Direct, &lookingAtShadow}},
         {None, Collected, &lookingAtShadow}},
        {"after a frame of the caster looking away",
         {{Mushroom, Collected, &lookingAtShadow}, {Mushroom, Collected, &lookingEast}},
         {None, Collected, &lookingAtShadow}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The map as a fresh game has it, then the shadow on the ground.
        renderer.initShadowMap();
        const std::vector<unsigned char> shadowed = drawFrame(test.before.front());
        for (size_t i = 1; i < test.before.size(); ++i) drawFrame(test.before[i]);
        const auto after = colours(drawFrame(test.after));

        // The ground alone, flat under a distant sun, lit everywhere: one colour over the whole view.
        ASSERT_FALSE(after.empty());
        const Pixel lit = after.begin()->first;
        EXPECT_LT(shadowPixel(shadowed)[1], lit[1] * 3 / 4) << "the first frame shows the shadow";
        EXPECT_EQ(after.size(), 1u) << "pixels of another colour than the lit ground: "
                                    << kSize * kSize - after.begin()->second;
        EXPECT_GT(after.begin()->second, kSize * kSize / 2);
    }
    EXPECT_EQ(glGetError(), static_cast<unsigned>(GL_NO_ERROR));
}

// The bands come from the ramp picture: each begins where a lookup of the ramp would turn half-way
// to it, and shows the ramp's level. Strips on the ground, each with a normal that gives it a chosen
// cosine to the sun overhead, just below and just above each limit; white, without a highlight.
TEST_F(ToonShaderGLTest, BandsFollowTheRampToTheTexelOfEachLimit) {
    auto& camera = SGCamera::instance();
    // A ramp of 256 texels whose bands begin at texels 40, 120 and 200.
    constexpr int kWidth = 256;
    const struct {
        int first;
        unsigned char grey;
    } ramp[] = {{0, 30}, {40, 90}, {120, 150}, {200, 240}};
    FIBITMAP* image = FreeImage_Allocate(kWidth, 2, 24);
    for (int x = 0; x < kWidth; ++x) {
        unsigned char grey = 0;
        for (const auto& band : ramp)
            if (x >= band.first) grey = band.grey;
        RGBQUAD colour{grey, grey, grey, 0};
        for (unsigned y = 0; y < 2; ++y) FreeImage_SetPixelColor(image, static_cast<unsigned>(x), y, &colour);
    }
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, image, "images/cartoon.png", 0));
    FreeImage_Unload(image);

    // Less than half a texel on either side of each limit; one texel is 1 / 256 = 0.0039.
    constexpr float kNear = 0.0015f;
    struct Strip {
        float cosine;
        unsigned char grey;
    };
    std::vector<Strip> strips = {{0.0f, 30}, {0.08f, 30}, {1.0f, 240}};
    for (size_t band = 1; band < std::size(ramp); ++band) {
        const float limit = static_cast<float>(ramp[band].first) / kWidth;
        strips.push_back({limit - kNear, ramp[band - 1].grey});
        strips.push_back({limit + kNear, ramp[band].grey});
    }
    std::string obj = "mtllib strips.mtl\nusemtl white\n";
    for (size_t i = 0; i < strips.size(); ++i) {
        const float x0 = -2.0f + 0.45f * static_cast<float>(i), x1 = x0 + 0.35f;
        const float sine = std::sqrt(1.0f - strips[i].cosine * strips[i].cosine);
        obj += "v " + std::to_string(x0) + " -0.3 0\nv " + std::to_string(x1) + " -0.3 0\nv " + std::to_string(x1) +
               " 0.3 0\nv " + std::to_string(x0) + " 0.3 0\nvn " + std::to_string(sine) + " 0 " +
               std::to_string(strips[i].cosine) + "\n";
        const std::string n = std::to_string(i + 1);
        auto corner = [&](size_t k) { return std::to_string(4 * i + k) + "//" + n; };
        obj += "f " + corner(1) + " " + corner(4) + " " + corner(3) + " " + corner(2) + "\n";
    }
    work->write("models/strips.obj", obj);
    work->write("models/strips.mtl", "newmtl white\nKd 1 1 1\nKs 0 0 0\nshader(toon)\n");
    buildScene({"strips"}, {0.0f, 0.0f, 5.0f}, {-0.2f, -2.5f, 5.0f}, {-0.2f, 0.0f, 0.0f});

    const std::vector<unsigned char> rgba = renderFrame([] {}, [&] { camera.draw({.pass = vex::scenegraph::RenderPass::Color}); });
    for (size_t i = 0; i < strips.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "cosine " << strips[i].cosine);
        const std::optional<Pixel> pixel = pixelOf(rgba, {-2.0f + 0.45f * static_cast<float>(i) + 0.175f, 0.0f, 0.0f});
        ASSERT_TRUE(pixel.has_value());
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR((*pixel)[channel], strips[i].grey, 1) << "channel " << channel;
    }
}

// Where the shadow map knows nothing the light reaches: beside the map and behind the light. A cover
// drawn only into the shadow map fills all of it, so every lookup inside says shadow; the flat ground
// has one lit colour, that of a point inside the map with the map clear, and must show it wherever the
// map does not cover it.
TEST_F(ToonShaderGLTest, GroundBesideTheShadowMapOrBehindTheLightIsLit) {
    auto& camera = SGCamera::instance();
    // A ceiling facing down and a wall facing away from the sun: the shadow pass draws the faces turned
    // away from the light.
    work->write("models/ceiling.obj", "mtllib ground.mtl\nv -4 -4 0.3\nv 4 -4 0.3\nv 4 4 0.3\nv -4 4 0.3\n"
                                      "vn 0 0 -1\nusemtl ground\nf 1//1 2//1 3//1 4//1\n");
    work->write("models/wall.obj", "mtllib ground.mtl\nv 1 -5 5\nv 1 5 5\nv 1 5 -5\nv 1 -5 -5\n"
                                   "vn 1 0 0\nusemtl ground\nf 1//1 2//1 3//1 4//1\n");
    const struct {
        const char* name;
        const char* cover;
        glm::vec3 sunTarget; // the sun stands 1 above the origin
        float coverFromX;    // the cover shades the ground from this x on
        glm::vec2 litInside; // inside the map, not shaded by the cover
    } cases[] = {
        // Straight down: the map's 90 degrees take in |x|, |y| < 1 of the ground.
        {"beside the map", "ceiling", {0, 0, 0}, -10.0f, {0.0f, 0.0f}},
        // East and down: the ground west of x = -1/3 lies behind the light.
        {"behind the light", "wall", {3, 0, 0}, 1.0f, {0.8f, 0.0f}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        buildScene({test.cover, "ground"}, {0, 0, 1}, {0.0f, -3.0f, 9.0f}, {0.0f, 0.3f, 0.0f}, test.sunTarget);
        camera.updateMatrices(); // the meshes are drawn one by one, not through the camera
        vex::scenegraph::SGMesh& cover = *meshes[0];
        vex::scenegraph::SGMesh& ground = *meshes[1];
        auto frame = [&](bool withCover) {
            vex::scenegraph::SGFBO::instance().initShadowMap();
            return renderFrame([&] { if (withCover) cover.drawGeometry(shadowContext()); },
                               [&] { ground.draw({.pass = vex::scenegraph::RenderPass::Color}); });
        };
        const std::optional<Pixel> lit = pixelOf(frame(false), {test.litInside, 0.0f});
        ASSERT_TRUE(lit.has_value());
        const std::vector<unsigned char> covered = frame(true);
        int beside = 0, behind = 0, shadowed = 0;
        for (float x = -2.6f; x <= 2.6f; x += 0.1f)
            for (float y = -2.0f; y <= 2.6f; y += 0.1f) {
                // Where the point falls in the map, from the light's own transformation.
                const glm::vec4 clip = *light->getLightTransformation() * glm::vec4(x, y, 0.0f, 1.0f);
                const float offAxis = std::max(std::abs(clip.x), std::abs(clip.y)) / std::abs(clip.w);
                const bool nearBorder = std::abs(clip.w) < 0.15f || std::abs(offAxis - 1.0f) < 0.05f ||
                                        std::abs(x - test.coverFromX) < 0.1f;
                const std::optional<Pixel> pixel = pixelOf(covered, {x, y, 0});
                if (nearBorder || !pixel) continue;
                SCOPED_TRACE(::testing::Message() << "ground at " << x << ", " << y);
                if (clip.w > 0.0f && offAxis < 1.0f && x > test.coverFromX) {
                    ++shadowed;
                    EXPECT_LT((*pixel)[1], (*lit)[1] * 9 / 10);
                } else {
                    ++(clip.w < 0.0f ? behind : beside);
                    EXPECT_EQ(*pixel, *lit);
                }
            }
        EXPECT_GT(beside, 50);
        EXPECT_GT(shadowed, 30);
        if (test.sunTarget.x > 0.0f) {
            EXPECT_GT(behind, 50);
        }
    }
}

// With a point light the toon material knows no way to the light: the whole ground shows the darkest
// band, without a highlight, and nothing undefined from the shadow lookup of its perspective map.
TEST_F(ToonShaderGLTest, UnderAPointLightEverythingIsInTheDarkestBand) {
    auto& camera = SGCamera::instance();
    work->write("models/ground.mtl", "newmtl ground\nKd 1 1 1\nKs 1 1 1\nNs 24\nshader(toon)\n");
    // Looking almost straight down, where a highlight would be if the material thought the ground lit.
    buildScene({"ground"}, {0, 0, 4}, {0.0f, -0.3f, 5.0f}, {0.0f, 0.0f, 0.0f});
    light.reset();
    vex::scenegraph::SGPointLight lamp;
    lamp.setPosition(0, 0, 2);
    lamp.setColour(1, 1, 1, 1);
    std::vector<unsigned> programs;
    vex::loader::MaterialLoader::instance().collectPrograms(programs);
    for (unsigned program : programs) lamp.addProgram(program);
    lamp.addProgram(GameManager::instance().shadowmapProgram);
    lamp.init();
    lamp.updateTransformation();
    const std::vector<unsigned char> rgba = renderFrame([&] { meshes[0]->drawGeometry(shadowContext()); },
                                                        [&] { camera.draw({.pass = vex::scenegraph::RenderPass::Color}); });
    // The staged ramp's darkest level.
    const glm::vec4 levels = vex::loader::TextureLoader::instance().loadToonBands("cartoon", "png").levels();
    int drawn = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        if (!rgba[i] && !rgba[i + 1] && !rgba[i + 2]) continue;
        ++drawn;
        for (int channel = 0; channel < 3; ++channel)
            ASSERT_NEAR(rgba[i + static_cast<size_t>(channel)], levels.x * 255.0f, 1.0f) << "pixel " << i / 4;
    }
    EXPECT_GT(drawn, kSize * kSize / 2);
}

} // namespace
