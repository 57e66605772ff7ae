// The renderer against a real context: target sizes, polygon modes, glyph textures and text drawing.
#include "core/GameManager.h"
#include "platform/BindingCache.h"
#include "scenegraph/GlyphRasteriser.h"
#include "scenegraph/MipChain.h"
#include "scenegraph/OverlayCover.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGFBO.h"
#include "scenegraph/ShaderLoader.h"
#include "scenegraph/TextureLoader.h"
#include "settings/SettingsManager.h"
#include "support/GLTestContext.h"
#include "OffscreenTarget.h"
#include "support/ScopedWorkDir.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using vex::scenegraph::SGFBO;

namespace {

// Runs in a temporary copy of the staged shaders, pictures and font.
class SGFBOGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        for (const char* sub : {"shader", "images", "fonts"}) work.copyFromGame(sub);
        setWindowSize(800, 600);
    }
    static void setWindowSize(int width, int height) {
        auto& settings = vex::settings::SettingsManager::instance();
        settings.setInt("width", width);
        settings.setInt("height", height);
    }
    static int textureSize(unsigned int texture, GLenum which) {
        int value = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, which, &value);
        glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }
    static GLenum framebufferStatus(unsigned int framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return status;
    }
    // The ink of a glyph texture's top level.
    static std::vector<unsigned char> glyphInk(char character, int cell) {
        std::vector<unsigned char> pixels(cell * cell);
        glBindTexture(GL_TEXTURE_2D, SGFBO::instance().text().glyphTexture(vex::scenegraph::TextLayout::glyphIndex(character)));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return pixels;
    }

    // The renderer's targets and programs, the camera and the game's fixed GL state, for present passes.
    static void initPresentPass() {
        SGFBO& fbo = SGFBO::instance();
        fbo.initFrameBuffer();
        fbo.initShadowMap();
        fbo.initDepthBuffer();
        vex::scenegraph::SGCamera::instance().setViewVolume(0.5f, 0.1f, 100.0f,
                                                            static_cast<float>(fbo.width()) / fbo.height());
        vex::platform::BindingCache::instance().enable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        vex::platform::BindingCache::instance().enable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // Depth and colour passes with a near red panel over the left half and the far clear colour elsewhere.
    static void drawPanelScene() {
        const char* vertexSource = "#version 330 compatibility\n"
                                   "layout(location = 0) in vec2 vertex;\n"
                                   "void main() { gl_Position = vec4(vertex, 0.0, 1.0); }\n";
        const char* fragmentSource = "#version 330 compatibility\n"
                                     "out vec4 FragColor;\n"
                                     "void main() { FragColor = vec4(0.9, 0.1, 0.1, 1.0); }\n";
        const unsigned int panelProgram = glCreateProgram();
        for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertexSource}, {GL_FRAGMENT_SHADER, fragmentSource}}) {
            const unsigned int shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(panelProgram, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(panelProgram);
        auto drawPanel = [&] {
            static const float corners[8] = {-1, -1, 0, -1, 0, 1, -1, 1};
            auto& manager = vex::game::GameManager::instance();
            manager.useProgram(panelProgram);
            manager.bindArrayBuffer(0);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
            glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
            glDisableVertexAttribArray(0);
        };
        SGFBO& fbo = SGFBO::instance();
        glClearColor(0.2f, 0.4f, 0.9f, 1.0f);
        fbo.beginDepthPass();
        drawPanel();
        fbo.endDepthPass();
        fbo.beginColorPass();
        drawPanel();
        fbo.endColorPass();
        vex::game::GameManager::instance().useProgram(0);
        glDeleteProgram(panelProgram);
    }

    // presentFrame into a colour-only target of the window's size; its RGBA pixels, bottom row first.
    static std::vector<unsigned char> presentToPixels() {
        SGFBO& fbo = SGFBO::instance();
        unsigned int target = 0, targetTexture = 0;
        glGenTextures(1, &targetTexture);
        glBindTexture(GL_TEXTURE_2D, targetTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, fbo.width(), fbo.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &target);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetTexture, 0);
        fbo.presentFrame();
        std::vector<unsigned char> pixels(fbo.width() * fbo.height() * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, fbo.width(), fbo.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &target);
        glDeleteTextures(1, &targetTexture);
        return pixels;
    }

    vex::testing::ScopedWorkDir work;
};

} // namespace

TEST_F(SGFBOGLTest, TargetsFollowTheWindowSizeWhileTheShadowMapStays2000) {
    struct Row {
        int width, height;
    } rows[] = {{1920, 1080}, {640, 480}, {1280, 1024}};
    SGFBO& fbo = SGFBO::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        setWindowSize(row.width, row.height);
        fbo.initFrameBuffer();
        fbo.initShadowMap();
        fbo.initDepthBuffer();
        EXPECT_EQ(fbo.width(), row.width);
        EXPECT_EQ(fbo.height(), row.height);
        EXPECT_EQ(textureSize(fbo.targets().colorTexture(), GL_TEXTURE_WIDTH), row.width);
        EXPECT_EQ(textureSize(fbo.targets().colorTexture(), GL_TEXTURE_HEIGHT), row.height);
        EXPECT_EQ(textureSize(fbo.targets().depthTexture(), GL_TEXTURE_WIDTH), row.width);
        EXPECT_EQ(textureSize(fbo.targets().depthTexture(), GL_TEXTURE_HEIGHT), row.height);
        int renderWidth = 0, renderHeight = 0;
        glBindRenderbuffer(GL_RENDERBUFFER, fbo.targets().depthRenderBuffer());
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &renderWidth);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &renderHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        EXPECT_EQ(renderWidth, row.width);
        EXPECT_EQ(renderHeight, row.height);
        EXPECT_EQ(textureSize(fbo.targets().shadowTexture(), GL_TEXTURE_WIDTH), 2000);
        EXPECT_EQ(textureSize(fbo.targets().shadowTexture(), GL_TEXTURE_HEIGHT), 2000);
        EXPECT_EQ(framebufferStatus(fbo.targets().colorFrameBuffer()), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(framebufferStatus(fbo.targets().shadowFrameBuffer()), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(framebufferStatus(fbo.targets().depthFrameBuffer()), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        fbo.release();
        EXPECT_FALSE(glIsTexture(fbo.targets().colorTexture()));
        EXPECT_FALSE(glIsFramebuffer(fbo.targets().colorFrameBuffer()));
        EXPECT_FALSE(glIsBuffer(fbo.screenQuad().vertexBuffer()));
    }
}

// beginShadowPass brings back only what was drawn since, as the shadow pass declared it: the map it hands
// over is the static casters' layer all over (depth 0.5 over a part, in place of casters), or clear
// without a layer or once it is discarded, with the layer copied or blitted.
TEST_F(SGFBOGLTest, ShadowPassStartsOnTheStaticLayerOrAWhollyClearMap) {
    SGFBO& fbo = SGFBO::instance();
    using Region = SGFBO::ShadowRegion;
    constexpr int kMap = SGFBO::kShadowMapSize;
    const auto fill = [](const Region& region, double depth) {
        vex::platform::BindingCache::instance().enable(GL_SCISSOR_TEST);
        glScissor(region.x, region.y, region.width, region.height);
        glClearDepth(depth);
        glClear(GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
        vex::platform::BindingCache::instance().disable(GL_SCISSOR_TEST);
    };
    // A frame's shadow pass: depth 0.25 over region (in place of moving casters), declared or not.
    struct Pass {
        Region drawn;
        bool declared;
    };
    const Region narrow{40, 1500, 300, 70}, elsewhere{1200, 100, 700, 900}, none{};
    const Region layer{20, 1000, 900, 600}; // meets narrow, not elsewhere
    const struct {
        const char* name;
        Region layered; // none: no static layer
        std::vector<Pass> passes;
        bool discarded; // the layer discarded in the last pass
    } cases[] = {
        {"a declared part", none, {{narrow, true}}, false},
        {"two declared parts", none, {{narrow, true}, {elsewhere, true}}, false},
        {"the whole map undeclared after a declared part", none, {{narrow, true}, {SGFBO::kWholeShadowMap, false}}, false},
        {"a part after a pass that drew nothing", none, {{none, true}, {elsewhere, true}}, false},
        {"a declared part over the layer", layer, {{narrow, true}}, false},
        {"two declared parts over the layer", layer, {{narrow, true}, {elsewhere, true}}, false},
        {"the whole map undeclared over the layer", layer, {{narrow, true}, {SGFBO::kWholeShadowMap, false}}, false},
        {"the layer discarded", layer, {{narrow, true}, {elsewhere, true}}, true},
    };
    std::vector<float> depth(static_cast<size_t>(kMap) * kMap);
    for (const bool copyImage : {true, false}) {
        for (const auto& test : cases) {
            SCOPED_TRACE(test.name);
            SCOPED_TRACE(copyImage ? "copied" : "blitted");
            fbo.initShadowMap();
            fbo.targets().copyImage = copyImage;
            if (test.layered.width > 0) {
                fbo.beginShadowPass();
                fbo.beginStaticShadows();
                fill(test.layered, 0.5);
                fbo.endStaticShadows();
                fbo.endShadowPass();
            }
            for (const Pass& pass : test.passes) {
                fbo.beginShadowPass();
                if (test.discarded && &pass == &test.passes.back()) fbo.discardStaticShadows();
                if (pass.drawn.width > 0) fill(pass.drawn, 0.25);
                if (pass.declared) fbo.shadowPassDrawsWithin(pass.drawn);
                fbo.endShadowPass();
            }
            fbo.beginShadowPass();
            fbo.endShadowPass();
            glBindTexture(GL_TEXTURE_2D, fbo.targets().shadowTexture());
            glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
            glBindTexture(GL_TEXTURE_2D, 0);
            const long layered = test.discarded ? 0 : static_cast<long>(test.layered.width) * test.layered.height;
            EXPECT_EQ(std::count(depth.begin(), depth.end(), 0.5f), layered);
            EXPECT_EQ(std::count(depth.begin(), depth.end(), 1.0f), static_cast<long>(depth.size()) - layered);
            if (layered > 0) {
                const Region& at = test.layered;
                EXPECT_EQ(depth[static_cast<size_t>(at.y) * kMap + at.x], 0.5f);
                EXPECT_EQ(depth[static_cast<size_t>(at.y + at.height - 1) * kMap + at.x + at.width - 1], 0.5f);
            }
        }
    }
    vex::platform::BindingCache::instance().disable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    EXPECT_EQ(glGetError(), static_cast<unsigned>(GL_NO_ERROR));
}

TEST_F(SGFBOGLTest, QuadBuffersHoldCornersTextureCoordinatesAndAFan) {
    SGFBO& fbo = SGFBO::instance();
    fbo.initFrameBuffer();
    float vertices[16] = {};
    glBindBuffer(GL_ARRAY_BUFFER, fbo.screenQuad().vertexBuffer());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
    const float expected[16] = {-1, -1, 1, -1, 1, 1, -1, 1, 0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(vertices[i], expected[i]) << i;
    unsigned int indices[4] = {};
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fbo.screenQuad().indexBuffer());
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, sizeof(indices), indices);
    for (unsigned int i = 0; i < 4; ++i) EXPECT_EQ(indices[i], i);
    // The programs the screen passes draw the quad with take its corners and their texture coordinates.
    auto& shaders = vex::loader::ShaderLoader::instance();
    const unsigned toon = shaders.getProgram("fboToonShader", "fboToonShader", "");
    const unsigned overlay = shaders.getProgram("textureTransparent", "textureTransparent", "");
    const unsigned menu = shaders.getProgram("menuShader", "menuShader", "");
    EXPECT_GE(glGetAttribLocation(toon, "vertex"), 0);
    EXPECT_GE(glGetAttribLocation(overlay, "vertex"), 0);
    EXPECT_GE(glGetAttribLocation(menu, "vertex"), 0);
    EXPECT_GE(glGetAttribLocation(menu, "textureVertex"), 0);
    EXPECT_GE(glGetUniformLocation(toon, "fboTex"), 0);
    EXPECT_GE(glGetUniformLocation(toon, "zNear"), 0);
}

TEST_F(SGFBOGLTest, WireframeDrawsTheScenePassesAsLines) {
    struct Row {
        bool wireframe;
        GLint depthFront, colourFront, colourBack;
    } rows[] = {{true, GL_LINE, GL_LINE, GL_LINE}, {false, GL_FILL, GL_FILL, GL_FILL}};
    SGFBO& fbo = SGFBO::instance();
    fbo.initFrameBuffer();
    fbo.initDepthBuffer();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wireframe ? "wireframe" : "filled");
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        vex::DrawOptions options;
        options.wireframe = row.wireframe;
        fbo.setOptions(options);
        GLint modes[2] = {};
        fbo.beginDepthPass();
        glGetIntegerv(GL_POLYGON_MODE, modes);
        EXPECT_EQ(modes[0], row.depthFront);
        EXPECT_EQ(modes[1], GL_FILL) << "the depth pass leaves back faces alone";
        fbo.endDepthPass();
        fbo.beginColorPass();
        glGetIntegerv(GL_POLYGON_MODE, modes);
        EXPECT_EQ(modes[0], row.colourFront);
        EXPECT_EQ(modes[1], row.colourBack);
        fbo.endColorPass();
        glGetIntegerv(GL_POLYGON_MODE, modes);
        EXPECT_EQ(modes[0], GL_FILL) << "front faces are filled again after the colour pass";
        EXPECT_EQ(modes[1], GL_FILL) << "and back faces, which the next shadow pass draws";
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// The glyph textures hold the rasteriser's cells (GlyphRasteriserTest checks those) with a full mipmap chain.
TEST_F(SGFBOGLTest, GlyphTexturesHoldTheRasterisedCellsWithTheirMipmaps) {
    SGFBO& fbo = SGFBO::instance();
    fbo.initFrameBuffer();
    fbo.initText();
    const int cell = 64; // 800 / 12 = 66
    EXPECT_EQ(fbo.text().cellSize(), cell);
    const vex::scenegraph::GlyphAtlas atlas =
        vex::scenegraph::GlyphRasteriser(vex::scenegraph::TextRenderer::kFontFile, cell).atlas();
    for (int index = 0; index < SGFBO::kGlyphCount; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(textureSize(fbo.text().glyphTexture(index), GL_TEXTURE_WIDTH), cell);
        EXPECT_EQ(textureSize(fbo.text().glyphTexture(index), GL_TEXTURE_HEIGHT), cell);
        EXPECT_EQ(glyphInk(static_cast<char>(vex::scenegraph::TextLayout::glyphCode(index)), cell), atlas.glyphs[index]);
    }
    // A full mipmap chain, each level the mean of the level above.
    const unsigned glyph = fbo.text().glyphTexture(vex::scenegraph::TextLayout::glyphIndex('A'));
    glBindTexture(GL_TEXTURE_2D, glyph);
    int smallest = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 6, GL_TEXTURE_WIDTH, &smallest);
    EXPECT_EQ(smallest, 1);
    std::vector<unsigned char> top(cell * cell), next(cell * cell / 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, top.data());
    glGetTexImage(GL_TEXTURE_2D, 1, GL_RED, GL_UNSIGNED_BYTE, next.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    long topSum = 0, nextSum = 0;
    for (unsigned char value : top) topSum += value;
    for (unsigned char value : next) nextSum += value;
    EXPECT_GT(nextSum, 0);
    EXPECT_NEAR(static_cast<double>(nextSum) * 4, static_cast<double>(topSum), cell * cell * 0.5);
    fbo.release();
}

TEST_F(SGFBOGLTest, TextAddedAgainAtItsPlaceLooksAsIfAddedOnce) {
    SGFBO& fbo = SGFBO::instance();
    fbo.initFrameBuffer();
    fbo.initText();
    vex::platform::BindingCache::instance().enable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // A refusal added on every contact: blended copies on one another would darken its soft edges.
    auto draw = [&](int copies) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo.targets().colorFrameBuffer());
        glViewport(0, 0, fbo.width(), fbo.height());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        fbo.clearTexts();
        for (int copy = 0; copy < copies; ++copy) fbo.addText("NO!", 0.1f, 0.5f, 1.0f, 0.0f, 0.0f, 1.0f, 4.0f);
        fbo.drawTexts();
        std::vector<unsigned char> pixels(fbo.width() * fbo.height() * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, fbo.width(), fbo.height(), GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return pixels;
    };
    const std::vector<unsigned char> once = draw(1);
    EXPECT_GT(std::count_if(once.begin(), once.end(), [](unsigned char c) { return c > 0; }), 0);
    EXPECT_EQ(draw(30), once);
    vex::platform::BindingCache::instance().disable(GL_BLEND);
}

TEST_F(SGFBOGLTest, DrawTextsFoldsLowerCaseDrawsPunctuationAndLeavesGapsForSpaces) {
    SGFBO& fbo = SGFBO::instance();
    fbo.initFrameBuffer();
    fbo.initText();
    vex::platform::BindingCache::instance().enable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Draws the text into the colour target and returns the ink per glyph slot: the pen advances by 1.5
    // half-cells, so slot i spans 0.75 half-cells either side of the i-th pen position. The last value
    // is the ink right of the third slot.
    const float halfCell = 0.25f;
    auto draw = [&](const char* text) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo.targets().colorFrameBuffer());
        glViewport(0, 0, fbo.width(), fbo.height());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        fbo.clearTexts();
        fbo.addText(text, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f / halfCell);
        fbo.drawTexts();
        std::vector<unsigned char> pixels(fbo.width() * fbo.height() * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, fbo.width(), fbo.height(), GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        std::vector<long> ink(4, 0);
        for (int y = 0; y < fbo.height(); ++y) {
            for (int x = 0; x < fbo.width(); ++x) {
                const float ndc = 2.0f * (x + 0.5f) / fbo.width() - 1.0f;
                const float slot = (ndc - (-1.0f + halfCell)) / (1.5f * halfCell) + 0.5f;
                ink[std::clamp(static_cast<int>(std::floor(slot)), 0, 3)] += pixels[(y * fbo.width() + x) * 3];
            }
        }
        return ink;
    };
    const std::vector<long> upper = draw("A Z");
    const std::vector<long> lower = draw("a z");
    EXPECT_GT(upper[0], 0);
    // Softened edges may reach a pixel into the neighbouring slot.
    EXPECT_LT(upper[1], upper[0] / 100) << "the space draws nothing";
    EXPECT_GT(upper[2], 0);
    EXPECT_LT(upper[3], upper[2] / 100);
    EXPECT_EQ(lower, upper) << "lower case draws the upper-case glyphs";
    const std::vector<long> punctuation = draw("'!~");
    for (int slot = 0; slot < 3; ++slot) EXPECT_GT(punctuation[slot], 0) << "slot " << slot;
    const std::vector<long> unknown = draw("\xc3\xa9\t"); // an accented letter in UTF-8, a tab
    EXPECT_EQ(unknown, std::vector<long>(4, 0)) << "characters without a glyph draw nothing";
    fbo.release();
}

// The toon pass draws into whatever frame buffer is bound, so a test target catches its output.
TEST_F(SGFBOGLTest, ToonPassInksDepthStepsAndTheOverlayDarkensTheCorners) {
    SGFBO& fbo = SGFBO::instance();
    setWindowSize(256, 192);
    initPresentPass();
    drawPanelScene();
    const std::vector<unsigned char> pixels = presentToPixels();

    auto at = [&](int x, int y) {
        const unsigned char* p = &pixels[(y * fbo.width() + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto brightness = [&](int x, int y) {
        const auto p = at(x, y);
        return p[0] + p[1] + p[2];
    };
    const int middleY = fbo.height() / 2;
    const auto panel = at(fbo.width() / 4, middleY);
    EXPECT_GT(panel[0], 150) << "the panel stays red";
    EXPECT_LT(panel[2], 80);
    const auto sky = at(fbo.width() * 3 / 4, middleY);
    EXPECT_GT(sky[2], 150) << "the far side keeps the clear colour";
    int darkestAtEdge = 3 * 255;
    for (int x = fbo.width() / 2 - 2; x <= fbo.width() / 2 + 1; ++x) darkestAtEdge = std::min(darkestAtEdge, brightness(x, middleY));
    EXPECT_LT(darkestAtEdge, 100) << "an ink line where the depth steps";
    EXPECT_GT(brightness(fbo.width() / 4, middleY + 20), 150) << "no ink inside the flat panel";
    EXPECT_LT(brightness(fbo.width() - 1, fbo.height() - 1), brightness(fbo.width() * 3 / 4, middleY))
        << "the overlay darkens the corners";
    fbo.release();
}

namespace {

const std::string kQuadVertexSource = "#version 330 compatibility\n"
                                     "layout(location = 0) in vec2 vertex;\n"
                                     "out vec2 screenCoord;\n"
                                     "void main() { screenCoord = vertex * 0.5 + 0.5; gl_Position = vec4(vertex, 0.0, 1.0); }\n";

// A program of the given sources for the full-window quad (by default a vertex shader that hands on the
// texture coordinates as screenCoord); 0 when either fails.
unsigned int quadProgram(const std::string& fragmentSource, const std::string& vertexSource = kQuadVertexSource) {
    const unsigned int program = glCreateProgram();
    for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertexSource}, {GL_FRAGMENT_SHADER, fragmentSource}}) {
        const unsigned int shader = glCreateShader(type);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        int compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        glAttachShader(program, shader);
        glDeleteShader(shader);
        if (!compiled) {
            glDeleteProgram(program);
            return 0;
        }
    }
    glLinkProgram(program);
    int linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// What a program of the toon pass writes, as floats (red, green, blue, alpha per pixel): the program drawn
// into a float target with the renderer's colour texture on unit 0 and its depth texture on unit 1.
std::vector<float> programOutput(unsigned int program, int width, int height) {
    SGFBO& fbo = SGFBO::instance();
    unsigned int target = 0, targetTexture = 0;
    glGenTextures(1, &targetTexture);
    glBindTexture(GL_TEXTURE_2D, targetTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetTexture, 0);
    glViewport(0, 0, width, height);
    vex::platform::BindingCache::instance().disable(GL_DEPTH_TEST);
    vex::platform::BindingCache::instance().disable(GL_BLEND);
    auto& manager = vex::game::GameManager::instance();
    manager.useProgram(program);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fbo.targets().depthTexture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fbo.targets().colorTexture());
    glUniform1i(glGetUniformLocation(program, "fboTex"), 0);
    glUniform1i(glGetUniformLocation(program, "fboDepthTex"), 1);
    glUniform1f(glGetUniformLocation(program, "zNear"), 0.1f);
    glUniform1f(glGetUniformLocation(program, "zFar"), 100.0f);
    static const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1}, coordinates[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    manager.bindArrayBuffer(0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    const int textureVertex = glGetAttribLocation(program, "textureVertex");
    if (textureVertex >= 0) {
        glEnableVertexAttribArray(textureVertex);
        glVertexAttribPointer(textureVertex, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
    }
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableVertexAttribArray(0);
    if (textureVertex >= 0) glDisableVertexAttribArray(textureVertex);
    std::vector<float> values(width * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, values.data());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    manager.useProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &target);
    glDeleteTextures(1, &targetTexture);
    vex::platform::BindingCache::instance().enable(GL_DEPTH_TEST);
    vex::platform::BindingCache::instance().enable(GL_BLEND);
    return values;
}


std::string shaderFile(const std::string& name) {
    std::ifstream file("shader/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The font program as it read the glyphs when their textures held the ink alone: the ink, eight outline
// taps round the pixel and a shadow tap, ten filtered reads a pixel.
const char* const kTenReadFontSource = R"(#version 330 compatibility
uniform sampler2D textTex;
uniform vec3 color;
uniform bool blending;
in vec2 glyphCoord;
out vec4 FragColor;
void main() {
    float ink = texture(textTex, glyphCoord).a;
    float outline = 0.0;
    for (int i = 0; i < 8; ++i) {
        float angle = float(i) * 0.78539816;
        outline = max(outline, texture(textTex, glyphCoord + 0.035 * vec2(cos(angle), sin(angle))).a);
    }
    outline = clamp(outline * 1.6, 0.0, 1.0) * 0.95;
    float shadow = texture(textTex, glyphCoord + vec2(-0.035, 0.045)).a * 0.65;
    float alpha = max(ink, max(outline, shadow));
    if (!blending && alpha < 0.5) discard;
    FragColor = vec4(mix(vec3(0.05, 0.02, 0.08), color, alpha > 0.0 ? ink / alpha : 0.0), alpha);
}
)";
const char* const kGlyphVertexSource = R"(#version 330 compatibility
layout(location = 0) in vec2 vertex;
in vec2 textureVertex;
uniform mat4 position;
out vec2 glyphCoord;
void main() { glyphCoord = textureVertex; gl_Position = position * vec4(vertex, 0.0, 1.0); }
)";

// The glyphs as they were uploaded when their textures held the ink alone: in alpha, with the mipmap chain,
// clamped and filtered as the renderer's.
std::vector<unsigned int> inkAloneTextures(const vex::scenegraph::GlyphAtlas& atlas) {
    std::vector<unsigned int> textures(SGFBO::kGlyphCount);
    glGenTextures(SGFBO::kGlyphCount, textures.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int index = 0; index < SGFBO::kGlyphCount; ++index) {
        glBindTexture(GL_TEXTURE_2D, textures[index]);
        const vex::scenegraph::MipChain chain(atlas.glyphs[index].data(), atlas.cell, atlas.cell, 1, atlas.cell);
        for (std::size_t lod = 0; lod < chain.levels().size(); ++lod) {
            const auto& level = chain.levels()[lod];
            glTexImage2D(GL_TEXTURE_2D, static_cast<int>(lod), GL_ALPHA, level.width, level.height, 0, GL_ALPHA,
                         GL_UNSIGNED_BYTE, level.texels.data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return textures;
}

} // namespace

// Each glyph texture's top level holds the ink, the most of it that the eight outline taps round each texel
// read and what the shadow's tap reads, as this context's own linear reads of the ink alone give them,
// up to the edges of the cell where the reads clamp.
TEST_F(SGFBOGLTest, GlyphTexturesHoldTheOutlineAndShadowTapsOfTheInk) {
    SGFBO& fbo = SGFBO::instance();
    fbo.initFrameBuffer();
    fbo.initText();
    const int cell = fbo.text().cellSize();
    const vex::scenegraph::GlyphAtlas atlas =
        vex::scenegraph::GlyphRasteriser(vex::scenegraph::TextRenderer::kFontFile, cell).atlas();
    std::vector<unsigned int> inkTextures = inkAloneTextures(atlas);
    const unsigned int taps = quadProgram(R"(#version 330 compatibility
uniform sampler2D ink;
uniform float cell;
out vec4 FragColor;
void main() {
    vec2 at = gl_FragCoord.xy / cell;
    float outline = 0.0;
    for (int i = 0; i < 8; ++i) {
        float angle = float(i) * 0.78539816;
        outline = max(outline, textureLod(ink, at + 0.035 * vec2(cos(angle), sin(angle)), 0.0).a);
    }
    FragColor = vec4(textureLod(ink, at, 0.0).a, outline, textureLod(ink, at + vec2(-0.035, 0.045), 0.0).a, 1.0);
}
)");
    ASSERT_NE(taps, 0u);
    auto& manager = vex::game::GameManager::instance();
    vex::platform::BindingCache::instance().disable(GL_BLEND);
    vex::platform::BindingCache::instance().disable(GL_DEPTH_TEST);
    int worst = 0;
    for (char character : std::string("OW'!,8")) {
        SCOPED_TRACE(character);
        const int index = vex::scenegraph::TextLayout::glyphIndex(character);
        std::vector<unsigned char> baked(cell * cell * 3);
        glBindTexture(GL_TEXTURE_2D, fbo.text().glyphTexture(index));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, baked.data());
        const vex::testing::OffscreenTarget target(cell);
        manager.useProgram(taps);
        glUniform1i(glGetUniformLocation(taps, "ink"), 0);
        glUniform1f(glGetUniformLocation(taps, "cell"), static_cast<float>(cell));
        glBindTexture(GL_TEXTURE_2D, inkTextures[index]);
        static const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
        manager.bindArrayBuffer(0);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        glDisableVertexAttribArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        manager.useProgram(0);
        const std::vector<unsigned char> read = target.pixels();
        long inked[3] = {};
        for (int texel = 0; texel < cell * cell; ++texel) {
            for (int channel = 0; channel < 3; ++channel) {
                const int value = baked[3 * texel + channel];
                worst = std::max(worst, std::abs(value - read[4 * texel + channel]));
                inked[channel] += value > 0;
            }
        }
        EXPECT_GT(inked[1], inked[0]) << "the outline reaches past the ink";
        EXPECT_GT(inked[2], 0) << "the shadow";
    }
    // The reads weigh texels in steps of 1/256.
    EXPECT_LE(worst, 2);
    vex::platform::BindingCache::instance().enable(GL_DEPTH_TEST);
    glDeleteProgram(taps);
    glDeleteTextures(SGFBO::kGlyphCount, inkTextures.data());
    fbo.release();
}

// The font program reads a glyph pixel once. The texts must look as they did when ten reads a pixel of the
// glyphs holding the ink alone drew them, blended and in the solid mode without blending, magnified and
// minified: over a pale background, where the dark outline and shadow show most.
TEST_F(SGFBOGLTest, TextsLookAsTenReadsOfTheInkAloneDrewThem) {
    SGFBO& fbo = SGFBO::instance();
    fbo.initFrameBuffer();
    fbo.initText();
    auto& bindings = vex::platform::BindingCache::instance();
    bindings.disable(GL_DEPTH_TEST); // as presentFrame draws the texts
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const vex::scenegraph::GlyphAtlas atlas =
        vex::scenegraph::GlyphRasteriser(vex::scenegraph::TextRenderer::kFontFile, fbo.text().cellSize()).atlas();
    std::vector<unsigned int> inkTextures = inkAloneTextures(atlas);
    const unsigned int reference = quadProgram(kTenReadFontSource, kGlyphVertexSource);
    ASSERT_NE(reference, 0u);
    const float colour[3] = {1.0f, 0.85f, 0.1f};

    // The text drawn by the renderer or by the reference; RGB pixels, bottom row first.
    auto draw = [&](bool byReference) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo.targets().colorFrameBuffer());
        glViewport(0, 0, fbo.width(), fbo.height());
        glClearColor(0.95f, 0.95f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (!byReference) {
            fbo.drawTexts();
        } else {
            const vex::scenegraph::TextEntry& entry = fbo.textLayout().texts.front();
            auto& manager = vex::game::GameManager::instance();
            manager.useProgram(reference);
            glUniform1i(glGetUniformLocation(reference, "textTex"), 0);
            glUniform1i(glGetUniformLocation(reference, "blending"), bindings.isEnabled(GL_BLEND));
            glUniform3fv(glGetUniformLocation(reference, "color"), 1, colour);
            const int vertex = glGetAttribLocation(reference, "vertex");
            const int textureVertex = glGetAttribLocation(reference, "textureVertex");
            fbo.screenQuad().bind();
            vex::scenegraph::ScreenQuad::enableAttributes(vertex, textureVertex,
                                                         vex::scenegraph::ScreenQuad::kTextureOffset);
            float pen = entry.x;
            for (char character : entry.text) {
                const int glyph = vex::scenegraph::TextLayout::glyphIndex(character);
                if (glyph >= 0) {
                    const float placement[16] = {entry.charWidth, 0, 0, 0, 0, entry.charHeight, 0, 0,
                                                 0,               0, 1, 0, pen, entry.y,       0, 1};
                    glUniformMatrix4fv(glGetUniformLocation(reference, "position"), 1, GL_FALSE, placement);
                    glBindTexture(GL_TEXTURE_2D, inkTextures[glyph]);
                    fbo.screenQuad().drawElements();
                }
                pen += 1.5f * entry.charWidth;
            }
            vex::scenegraph::ScreenQuad::disableAttributes(vertex, textureVertex);
            glBindTexture(GL_TEXTURE_2D, 0);
            manager.useProgram(0);
        }
        std::vector<unsigned char> pixels(fbo.width() * fbo.height() * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, fbo.width(), fbo.height(), GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return pixels;
    };

    // Cells of 200 pixels (the 64-pixel glyphs magnified) and of 20 (minified, as the HUD's labels are).
    // Blended, a filtered read of the outline's spread differs from the spread of filtered reads at the
    // outline's rim by a few levels, seldom by more than an eighth of the full scale. Solid, the cut at half
    // cover may fall a pixel apart there: such a pixel differs wholly.
    const struct {
        const char* name;
        float divisor;
        bool blending;
        double fewerThan; // share of the text's pixels that may differ by more than 32 levels
        int largest;      // that no pixel may differ by more than
    } rows[] = {{"large, blended", 4.0f, true, 0.03, 96},
                {"small, blended", 40.0f, true, 0.03, 96},
                {"large, solid", 4.0f, false, 0.06, 255},
                {"small, solid", 40.0f, false, 0.06, 255}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bindings.setEnabled(GL_BLEND, row.blending);
        fbo.clearTexts();
        fbo.addText("MEALS 30 GROW!", 0.05f, 0.6f, 1.0f, colour[0], colour[1], colour[2], row.divisor);
        const std::vector<unsigned char> drawn = draw(false), expected = draw(true);
        long text = 0, differing = 0;
        int largest = 0;
        for (std::size_t pixel = 0; pixel < drawn.size() / 3; ++pixel) {
            int difference = 0;
            bool background = true;
            for (int channel = 0; channel < 3; ++channel) {
                const std::size_t at = 3 * pixel + channel;
                difference = std::max(difference, std::abs(drawn[at] - expected[at]));
                background = background && expected[at] == expected[channel];
            }
            text += !background;
            differing += difference > 32;
            largest = std::max(largest, difference);
        }
        ASSERT_GT(text, 1000) << "the reference draws the text";
        EXPECT_LT(differing, row.fewerThan * text) << "of " << text << " pixels of text";
        EXPECT_LE(largest, row.largest);
    }
    bindings.disable(GL_BLEND);
    bindings.enable(GL_DEPTH_TEST);
    glDeleteProgram(reference);
    glDeleteTextures(SGFBO::kGlyphCount, inkTextures.data());
    fbo.release();
}

// The toon program reads the depth neighbourhood with one gather per pixel, handing texels between the
// pixels of each 2 x 2 quad. Its ink must be the one of nine clamped texel fetches with the Laplacian of
// the eye depth's reciprocal, on a depth picture of steps and slopes that reach the window border, at an
// even size and at an odd one (where the last quads hang over the border).
TEST_F(SGFBOGLTest, OutlineMatchesNineClampedFetchesUpToTheWindowBorder) {
    SGFBO& fbo = SGFBO::instance();
    const std::string source = shaderFile("fboToonShader.fragment"), vertexSource = shaderFile("fboToonShader.vertex");
    // The shipped programs keep the shader's outline and replace its main by one that writes the ink alone.
    const std::size_t mainAt = source.find("void main()");
    ASSERT_NE(mainAt, std::string::npos);
    const std::string inkMain = "void main() { FragColor = vec4(outline(ivec2(gl_FragCoord.xy))); }\n";
    const std::string withGathers = source.substr(0, mainAt) + inkMain;
    // As a driver without the gather or derivative extensions compiles it.
    const std::string extensionTest = "#if defined(GL_ARB_texture_gather) && defined(GL_ARB_derivative_control)";
    std::string withoutGathers = withGathers;
    const std::size_t extensionAt = withoutGathers.find(extensionTest);
    ASSERT_NE(extensionAt, std::string::npos);
    withoutGathers.replace(extensionAt, extensionTest.size(), "#if 0");
    const std::string reference =
        "#version 330 compatibility\n"
        "uniform sampler2D fboDepthTex;\n"
        "uniform float zNear;\n"
        "uniform float zFar;\n"
        "out vec4 FragColor;\n"
        "float eyeDepth(float d) { return 2.0 * zNear * zFar / (zFar + zNear - (d * 2.0 - 1.0) * (zFar - zNear)); }\n"
        "float outline(ivec2 p) {\n"
        "    ivec2 last = textureSize(fboDepthTex, 0) - 1;\n"
        "    float centre = texelFetch(fboDepthTex, p, 0).r;\n"
        "    float sum = 0.0;\n"
        "    for (int y = -1; y <= 1; ++y)\n"
        "        for (int x = -1; x <= 1; ++x)\n"
        "            if (x != 0 || y != 0) sum += texelFetch(fboDepthTex, clamp(p + ivec2(x, y), ivec2(0), last), 0).r;\n"
        "    float laplacian = abs(sum - 8.0 * centre) * (zFar - zNear) / (zFar * zNear) * eyeDepth(centre);\n"
        "    return smoothstep(0.15, 0.6, laplacian);\n"
        "}\n" +
        inkMain;

    struct Row {
        int width, height;
    } rows[] = {{64, 48}, {63, 47}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        setWindowSize(row.width, row.height);
        initPresentPass();
        const int width = fbo.width(), height = fbo.height();
        // Tiles of three depths, some of them sloped, with odd sizes so that steps fall on every column and
        // row, the first and last ones included.
        std::vector<float> depth(width * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int tile = (x / 3 + 2 * (y / 5)) % 3;
                depth[y * width + x] = 0.90f + 0.04f * tile + (tile == 1 ? 0.0005f * x + 0.0003f * y : 0.0f);
            }
        }
        glBindTexture(GL_TEXTURE_2D, fbo.targets().depthTexture());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D, 0);

        const unsigned int referenceProgram = quadProgram(reference);
        ASSERT_NE(referenceProgram, 0u);
        const std::vector<float> expected = programOutput(referenceProgram, width, height);
        glDeleteProgram(referenceProgram);
        const std::string* variants[] = {&withGathers, &withoutGathers};
        for (const std::string* shipped : variants) {
            SCOPED_TRACE(shipped == &withGathers ? "with gathers" : "without gathers");
            const unsigned int shippedProgram = quadProgram(*shipped, vertexSource);
            ASSERT_NE(shippedProgram, 0u);
            const std::vector<float> ink = programOutput(shippedProgram, width, height);
            int inked = 0, borderInked = 0, worstX = 0, worstY = 0;
            float worst = 0.0f;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const int i = (y * width + x) * 4; // the ink is in every channel
                    if (std::abs(ink[i] - expected[i]) > worst) {
                        worst = std::abs(ink[i] - expected[i]);
                        worstX = x;
                        worstY = y;
                    }
                    inked += expected[i] > 0.5f;
                    if (x == 0 || y == 0 || x == width - 1 || y == height - 1) borderInked += expected[i] > 0.5f;
                }
            }
            // The gathers convert the stored depth with a rounding of their own, and the sums run in
            // another order: the last bits may differ.
            EXPECT_LT(worst, 2e-3f) << "at pixel " << worstX << ", " << worstY;
            EXPECT_GT(inked, width * height / 10) << "the fixture has steps to ink";
            EXPECT_LT(borderInked, 2 * (width + height) * 3 / 4) << "the border is not inked all round";
            glDeleteProgram(shippedProgram);
        }
        fbo.release();
    }
}

// The toon program reads the glow from the colour target's level 4 with plain fetches. It must be what a
// filtered read of that level gives, border and all, on random texels, at a window size the level divides
// and at one it does not.
TEST_F(SGFBOGLTest, GlowMatchesTheFilteredReadOfItsLevel) {
    SGFBO& fbo = SGFBO::instance();
    const std::string source = shaderFile("fboToonShader.fragment");
    const std::size_t mainAt = source.find("void main()");
    ASSERT_NE(mainAt, std::string::npos);
    const std::string shipped = source.substr(0, mainAt) + "void main() { FragColor = vec4(glow(), 1.0); }\n";
    const std::string reference = "#version 330 compatibility\n"
                                  "uniform sampler2D fboTex;\n"
                                  "in vec2 screenCoord;\n"
                                  "out vec4 FragColor;\n"
                                  "void main() { FragColor = vec4(textureLod(fboTex, screenCoord, 4.0).rgb, 1.0); }\n";
    struct Row {
        int width, height;
    } rows[] = {{256, 192}, {250, 181}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        setWindowSize(row.width, row.height);
        initPresentPass();
        const int levelWidth = row.width >> SGFBO::kGlowLevel, levelHeight = row.height >> SGFBO::kGlowLevel;
        std::vector<unsigned char> texels(levelWidth * levelHeight * 3);
        unsigned int seed = 2027;
        for (unsigned char& texel : texels) texel = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 23);
        glBindTexture(GL_TEXTURE_2D, fbo.targets().colorTexture());
        glGenerateMipmap(GL_TEXTURE_2D);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, SGFBO::kGlowLevel, 0, 0, levelWidth, levelHeight, GL_RGB, GL_UNSIGNED_BYTE,
                        texels.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D, 0);

        const unsigned int referenceProgram = quadProgram(reference),
                           shippedProgram = quadProgram(shipped, shaderFile("fboToonShader.vertex"));
        ASSERT_NE(referenceProgram, 0u);
        ASSERT_NE(shippedProgram, 0u);
        const std::vector<float> expected = programOutput(referenceProgram, row.width, row.height);
        const std::vector<float> glow = programOutput(shippedProgram, row.width, row.height);
        glDeleteProgram(referenceProgram);
        glDeleteProgram(shippedProgram);
        float worst = 0.0f, edge = 1.0f;
        std::size_t worstAt = 0;
        for (std::size_t i = 0; i < glow.size(); ++i) {
            if (std::abs(glow[i] - expected[i]) > worst) worst = std::abs(glow[i] - expected[i]), worstAt = i / 4;
        }
        // The black border beyond the window's edge darkens the corner pixel towards a quarter.
        for (int channel = 0; channel < 3; ++channel) edge = std::min(edge, expected[channel] / (texels[channel] / 255.0f));
        // Filtering weighs the texels in fixed point: a step of 8 bits at most.
        EXPECT_LT(worst, 1.5f / 255.0f) << "at pixel " << worstAt % row.width << ", " << worstAt / row.width;
        EXPECT_LT(edge, 0.5f) << "the fixture reaches the border";
        fbo.release();
    }
}

// The glow comes from the scene colour's small mipmap level, which must show the frame being presented,
// not one before it.
TEST_F(SGFBOGLTest, GlowLevelIsRebuiltFromEveryFrame) {
    SGFBO& fbo = SGFBO::instance();
    setWindowSize(256, 192);
    initPresentPass();
    // Presents the red panel on the left with the far right side cleared to the given colour.
    auto present = [&](float red, float green, float blue) {
        drawPanelScene();
        glBindFramebuffer(GL_FRAMEBUFFER, fbo.targets().colorFrameBuffer());
        glClearColor(red, green, blue, 1.0f);
        glScissor(fbo.width() / 2 + 8, 0, fbo.width() / 2 - 8, fbo.height());
        vex::platform::BindingCache::instance().enable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        vex::platform::BindingCache::instance().disable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        presentToPixels();
    };
    // The glow level's texel at a fraction of the width, half-way up.
    auto glowAt = [&](float across) {
        const int columns = fbo.width() >> SGFBO::kGlowLevel, rows = fbo.height() >> SGFBO::kGlowLevel;
        std::vector<unsigned char> level(columns * rows * 4);
        glBindTexture(GL_TEXTURE_2D, fbo.targets().colorTexture());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, SGFBO::kGlowLevel, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        const unsigned char* texel = &level[((rows / 2) * columns + static_cast<int>(across * columns)) * 4];
        return std::array<int, 3>{texel[0], texel[1], texel[2]};
    };
    present(0.0f, 1.0f, 0.0f);
    const auto green = glowAt(0.8f);
    EXPECT_GT(green[1], 200);
    EXPECT_LT(green[0] + green[2], 20);
    present(1.0f, 1.0f, 1.0f);
    const auto white = glowAt(0.8f);
    EXPECT_GT(std::min({white[0], white[1], white[2]}), 200) << "the glow level shows the second frame";
    const auto panel = glowAt(0.25f);
    EXPECT_GT(panel[0], 200) << "the red panel on the left";
    EXPECT_LT(panel[1], 60);
    fbo.release();
}

// The overlay is drawn only over the part of the window where its picture is not clear; drawn over the
// whole window instead, the frame must come out the same pixel for pixel, at the picture's own size and
// shrunk or stretched (each pixel reads its texel from its window position, not from what the triangles
// interpolate).
TEST_F(SGFBOGLTest, OverlayDrawnWhereItShowsMatchesTheWholeWindowQuad) {
    SGFBO& fbo = SGFBO::instance();
    struct Row {
        int width, height;
    } rows[] = {{1024, 768}, {800, 600}, {1280, 1024}, {300, 200}};
    for (const Row& row : rows) {
        setWindowSize(row.width, row.height);
        initPresentPass();
        drawPanelScene();
        const std::vector<unsigned char> cover = presentToPixels();

        const int pictureCorners = fbo.overlay().corners();
        fbo.overlay().setCover(vex::scenegraph::OverlayCover::triangles({{0, 0, 1, 1}}, 1, 1));
        const std::vector<unsigned char> whole = presentToPixels();

        long differing = 0;
        int largest = 0;
        for (std::size_t i = 0; i < cover.size(); ++i) {
            differing += cover[i] != whole[i];
            largest = std::max(largest, std::abs(cover[i] - whole[i]));
        }
        EXPECT_EQ(differing, 0) << row.width << "x" << row.height << ", by up to " << largest;
        EXPECT_GT(pictureCorners, 6) << "the clear middle of the picture is left out";
        fbo.release();
    }
}

// Every pixel is the frame blended with the picture's texel its centre lies in: at the picture's own size
// texel for pixel, stretched or shrunk the nearest texel, never one beside it or from the other end.
TEST_F(SGFBOGLTest, OverlayBlendsEachPixelWithTheTexelUnderIt) {
    SGFBO& fbo = SGFBO::instance();
    struct Row {
        int width, height;
    } rows[] = {{1024, 768}, {640, 480}, {1280, 1024}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        setWindowSize(row.width, row.height);
        initPresentPass();
        drawPanelScene();
        const std::vector<unsigned char> blended = presentToPixels();
        fbo.overlay().setCover({});
        const std::vector<unsigned char> frame = presentToPixels();

        const unsigned picture = vex::loader::TextureLoader::instance().loadTexture2D(true, true, "cake", "png");
        const int pictureWidth = textureSize(picture, GL_TEXTURE_WIDTH);
        const int pictureHeight = textureSize(picture, GL_TEXTURE_HEIGHT);
        ASSERT_GT(pictureWidth, 0);
        ASSERT_GT(pictureHeight, 0);
        std::vector<unsigned char> texels(static_cast<std::size_t>(pictureWidth) * pictureHeight * 4);
        glBindTexture(GL_TEXTURE_2D, picture);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);

        int largest = 0, worstX = 0, worstY = 0;
        long darkened = 0;
        for (int y = 0; y < row.height; ++y) {
            const int texelY = static_cast<int>((y + 0.5) * pictureHeight / row.height);
            for (int x = 0; x < row.width; ++x) {
                const int texelX = static_cast<int>((x + 0.5) * pictureWidth / row.width);
                const unsigned char* texel = &texels[(static_cast<std::size_t>(texelY) * pictureWidth + texelX) * 4];
                const std::size_t pixel = (static_cast<std::size_t>(y) * row.width + x) * 4;
                const double alpha = texel[3] / 255.0;
                for (int channel = 0; channel < 3; ++channel) {
                    const double expected = texel[channel] * alpha + frame[pixel + channel] * (1.0 - alpha);
                    const int off = static_cast<int>(std::lround(std::abs(blended[pixel + channel] - expected)));
                    if (off > largest) largest = off, worstX = x, worstY = y;
                }
                darkened += blended[pixel] + 2 < frame[pixel];
            }
        }
        EXPECT_LE(largest, 1) << "at pixel " << worstX << ", " << worstY;
        EXPECT_GT(darkened, static_cast<long>(row.width) * row.height / 10) << "the corners are darkened";
        fbo.release();
    }
}

// A font that cannot be read ends the game before any GL call.
TEST(SGFBOFontGLTest, UnreadableFontEndsTheGame) {
    struct Row {
        const char* name;
        const char* fontBytes; // nullptr: no font file
    } rows[] = {{"missing", nullptr}, {"not a font", "this is not a TrueType font"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vex::testing::ScopedWorkDir work;
        if (row.fontBytes) work.write("fonts/FreeUniversal-Bold.ttf", row.fontBytes);
        EXPECT_EXIT(SGFBO::instance().initText(), testing::ExitedWithCode(14),
                    "\\[EMERGENCY\\] FreeType face problem!\n");
    }
}
