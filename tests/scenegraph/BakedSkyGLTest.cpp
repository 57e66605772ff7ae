// The sky painted once into a cube map: the dome drawn by the lookup looks as the dome drawn by the
// picture's own program, in every direction and at the game's window sizes, and the map is made once and
// released.
#include "loader/MaterialLoader.h"
#include "loader/ModelLoader.h"
#include "platform/BindingCache.h"
#include "scenegraph/BakedSky.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGMaterial.h"
#include "scenegraph/SGMesh.h"
#include "scenegraph/SGSkybox.h"
#include "scenegraph/ShaderLoader.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <GL/glew.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using vex::scenegraph::BakedSky;
using vex::scenegraph::SGCamera;
using vex::scenegraph::SGSkybox;

namespace {

// A window-sized colour and depth target, read back whole.
class WindowTarget {
public:
    WindowTarget(int width, int height) : width(width), height(height) {
        glGenFramebuffers(1, &frameBuffer);
        vex::platform::BindingCache::instance().bindFramebuffer(frameBuffer);
        glGenRenderbuffers(2, renderBuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderBuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderBuffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, renderBuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderBuffers[1]);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    ~WindowTarget() {
        vex::platform::BindingCache::instance().bindFramebuffer(0);
        glDeleteRenderbuffers(2, renderBuffers);
        glDeleteFramebuffers(1, &frameBuffer);
    }
    WindowTarget(const WindowTarget&) = delete;
    WindowTarget& operator=(const WindowTarget&) = delete;

    bool complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }
    void clear() const {
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    std::vector<unsigned char> pixels() const {
        std::vector<unsigned char> rgba(4 * static_cast<size_t>(width) * static_cast<size_t>(height));
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    const int width, height;

private:
    GLuint frameBuffer = 0;
    GLuint renderBuffers[2] = {};
};

// How far a picture strays from a reference of the same size.
struct Difference {
    // Pixels with a channel more than 3 % (8 levels) off the reference pixel.
    double farShare = 0.0;
    // The largest distance of a channel outside the range the reference takes in the pixel's 3 x 3
    // neighbourhood: an edge that moves by less than a pixel stays inside it.
    int outsideNeighbours = 0;
    int worstX = 0, worstY = 0;
};

Difference compare(const std::vector<unsigned char>& picture, const std::vector<unsigned char>& reference, int width,
                   int height) {
    Difference result;
    long far = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool isFar = false;
            for (int channel = 0; channel < 3; ++channel) {
                const auto at = [&](int px, int py) {
                    return static_cast<int>(reference[4 * (static_cast<size_t>(py) * width + px) + channel]);
                };
                const int value = picture[4 * (static_cast<size_t>(y) * width + x) + channel];
                isFar = isFar || std::abs(value - at(x, y)) > 8;
                int low = 255, high = 0;
                for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
                        low = std::min(low, at(nx, ny));
                        high = std::max(high, at(nx, ny));
                    }
                const int outside = std::max({0, low - value, value - high});
                if (outside > result.outsideNeighbours) {
                    result.outsideNeighbours = outside;
                    result.worstX = x;
                    result.worstY = y;
                }
            }
            if (isFar) ++far;
        }
    result.farShare = static_cast<double>(far) / (static_cast<double>(width) * height);
    return result;
}

// The sun as the sky's picture places it.
const glm::vec3 kSun = glm::normalize(glm::vec3(0.2914f, -0.3885f, 0.8742f));

struct View {
    const char* name;
    glm::vec3 direction;
    glm::vec3 up;
};

// Where the camera looks from the creature: the horizon ahead as a level starts, along a seam of the cube,
// the clouds, the sun, straight up, where three faces meet and straight down (the floor of the cube, which the meadow hides).
const View kViews[] = {
    {"horizon ahead", {0.0f, 1.0f, -0.044f}, {0, 0, 1}},
    {"horizon across a seam", {1.0f, 1.0f, 0.05f}, {0, 0, 1}},
    {"clouds", {-0.6f, 0.5f, 0.45f}, {0, 0, 1}},
    {"sun", kSun, {0, 0, 1}},
    {"zenith", {0.0f, 0.0f, 1.0f}, {0, 1, 0}},
    {"a corner of the cube", {-1.0f, 1.0f, 1.0f}, {0, 0, 1}},
    {"nadir", {0.0f, 0.0f, -1.0f}, {1, 0, 0}},
};

struct WindowSize {
    int width, height;
};

class BakedSkyGLTest : public vex::testing::GLTest, public ::testing::WithParamInterface<WindowSize> {
protected:
    void SetUp() override {
        GLTest::SetUp();
        work = std::make_unique<vex::testing::ScopedWorkDir>();
        for (const char* file : {"shader/sky.vertex", "shader/sky.fragment", "shader/skyPicture.vertex",
                                 "shader/skyPicture.fragment", "models/sky.obj"})
            work->copyFromGame(file);
        // The sky's material as the level's library has it, without the level's other materials.
        work->write("models/level.mtl", "newmtl lv_sky\nKd 1 1 1\nshader(sky)\n");
    }

    void TearDown() override {
        BakedSky::instance().release();
        GLTest::TearDown();
    }

    // The dome around the creature at creature, seen from eye looking along direction, into target.
    std::vector<unsigned char> drawSky(const WindowTarget& target, glm::vec3 creature, glm::vec3 eye, const View& view) {
        SGCamera& camera = SGCamera::instance();
        const float aspect = static_cast<float>(target.width) / static_cast<float>(target.height);
        camera.setProjection(glm::perspective(glm::radians(60.0f), aspect, 0.01f, 1000.0f));
        camera.setView(glm::lookAt(eye, eye + view.direction, view.up));
        camera.updateMatrices();
        SGSkybox& sky = SGSkybox::instance();
        sky.setParentTransformation(glm::translate(glm::mat4(1.0f), creature));
        sky.updateTransformation();
        target.clear();
        vex::scenegraph::DrawContext context;
        context.options.frustumCulling = false;
        sky.draw(context);
        glFinish();
        return target.pixels();
    }

    std::unique_ptr<vex::testing::ScopedWorkDir> work;
};

class BakedSkyLifeGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        work = std::make_unique<vex::testing::ScopedWorkDir>();
        for (const char* file : {"shader/sky.vertex", "shader/sky.fragment", "shader/skyPicture.vertex",
                                 "shader/skyPicture.fragment"})
            work->copyFromGame(file);
        work->write("shader/plain.vertex", "#version 330 compatibility\nlayout(location = 0) in vec3 vertex;\n"
                                           "void main() { gl_Position = vec4(vertex, 1.0); }\n");
        work->write("shader/plain.fragment", "#version 330 compatibility\nuniform vec3 Kd;\nout vec4 FragColor;\n"
                                             "void main() { FragColor = vec4(Kd, 1.0); }\n");
        work->write("models/level.mtl", "newmtl lv_sky\nKd 1 1 1\nshader(sky)\n");
        work->write("models/other.mtl", "newmtl second_sky\nshader(sky)\nnewmtl plain\nshader(plain)\n");
    }
    void TearDown() override {
        BakedSky::instance().release();
        GLTest::TearDown();
    }

    std::unique_ptr<vex::testing::ScopedWorkDir> work;
};

TEST_P(BakedSkyGLTest, LooksUpThePictureItsProgramPaints) {
    const WindowSize size = GetParam();
    // The map the game paints for this window, before the material asks for it.
    const unsigned map = BakedSky::instance().cubeMap(size.height);
    ASSERT_NE(map, 0u);
    vex::scenegraph::SGModel* model = vex::loader::ModelLoader::instance().load("sky");
    SGSkybox::instance().addChild(new vex::scenegraph::SGMesh(model));
    SGSkybox::instance().init();
    vex::scenegraph::SGMaterial* material = vex::loader::MaterialLoader::instance().getMaterial("lv_sky");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->skyMap, map);
    const unsigned lookup = material->program;
    const unsigned direct = vex::loader::ShaderLoader::instance().getProgram("sky", "skyPicture", "");
    SGCamera::instance().registerProgram(lookup);
    SGCamera::instance().registerProgram(direct);

    vex::platform::BindingCache& bindings = vex::platform::BindingCache::instance();
    bindings.enable(GL_DEPTH_TEST);
    bindings.enable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    WindowTarget target(size.width, size.height);
    ASSERT_TRUE(target.complete());
    // The camera behind and above the creature, as the level's camera follows it.
    const glm::vec3 creature(4.0f, -7.0f, 0.3f), eye = creature + glm::vec3(0.2f, -1.4f, 0.7f);
    // Filtered across the faces' edges, and as a driver without seamless cube maps filters them.
    for (bool seamless : {true, false}) {
        bindings.setEnabled(GL_TEXTURE_CUBE_MAP_SEAMLESS, seamless);
        for (const View& view : kViews) {
            SCOPED_TRACE(std::string(view.name) + (seamless ? ", seamless" : ", each face on its own"));
            material->setShader(lookup);
            const std::vector<unsigned char> baked = drawSky(target, creature, eye, view);
            material->setShader(direct);
            const std::vector<unsigned char> painted = drawSky(target, creature, eye, view);
            const size_t centre = 4 * (static_cast<size_t>(size.height / 2) * size.width + size.width / 2);
            EXPECT_GT(painted[centre + 2], 200) << "sky blue or cloud white in the middle";
            const Difference difference = compare(baked, painted, size.width, size.height);
            // An edge of a cloud or of the sun may move by less than a pixel; one channel level either way
            // is the rounding of the map's texels.
            EXPECT_LE(difference.outsideNeighbours, 2)
                << "at " << difference.worstX << ", " << difference.worstY << " (face " << BakedSky::instance().faceSize()
                << ")";
            EXPECT_LT(difference.farShare, 0.0015);
        }
    }
    bindings.enable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    material->setShader(lookup);
    bindings.disable(GL_CULL_FACE);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, BakedSkyGLTest, ::testing::Values(WindowSize{1024, 768}, WindowSize{1280, 1024}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Every material whose program samples the sky's map gets the one map, painted once however many
// libraries and levels ask for it; release deletes it and the next request paints it again.
TEST_F(BakedSkyLifeGLTest, PaintsOnceAndReleases) {
    vex::loader::MaterialLoader& materials = vex::loader::MaterialLoader::instance();
    ::testing::internal::CaptureStderr();
    materials.load("level");
    materials.load("other");
    materials.load("level"); // the level loaded again
    const std::string log = ::testing::internal::GetCapturedStderr();
    const std::string painting = "Painting the sky";
    ASSERT_NE(log.find(painting), std::string::npos) << log;
    EXPECT_EQ(log.find(painting, log.find(painting) + 1), std::string::npos) << "painted twice:\n" << log;
    const unsigned map = materials.getMaterial("lv_sky")->skyMap;
    ASSERT_NE(map, 0u);
    EXPECT_EQ(materials.getMaterial("second_sky")->skyMap, map);
    EXPECT_EQ(materials.getMaterial("plain")->skyMap, 0u) << "a program without the map gets none";
    EXPECT_TRUE(glIsTexture(map));
    EXPECT_EQ(BakedSky::instance().cubeMap(768), map);

    BakedSky::instance().release();
    EXPECT_FALSE(glIsTexture(map));
    EXPECT_EQ(BakedSky::instance().faceSize(), 0);
    const unsigned again = BakedSky::instance().cubeMap(480);
    EXPECT_TRUE(glIsTexture(again));
    EXPECT_EQ(BakedSky::instance().faceSize(), BakedSky::faceSizeFor(480));
}

// What the face size follows: the window's pixels per radian at the view's centre, within the limits.
TEST_F(BakedSkyLifeGLTest, FaceSizeFollowsTheWindowHeight) {
    EXPECT_EQ(BakedSky::faceSizeFor(768), 1344) << "768 / tan(30 degrees) = 1330, in steps of 16";
    EXPECT_EQ(BakedSky::faceSizeFor(480), 832);
    EXPECT_EQ(BakedSky::faceSizeFor(100), 256);
    EXPECT_EQ(BakedSky::faceSizeFor(1024), 1536);
    EXPECT_EQ(BakedSky::faceSizeFor(2160), 1536);
}

} // namespace
