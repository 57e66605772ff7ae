// The HUD's shapes through the renderer: the painter draws the canvas blended over what is there, where
// the window coordinates say, and the next frame starts from an empty canvas.
#include "OffscreenTarget.h"
#include "hud/HudLayout.h"
#include "scenegraph/HudPainter.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <GL/glew.h>

#include <array>

using vex::hud::HudCanvas;
using vex::hud::HudLayout;
using vex::scenegraph::HudPainter;

namespace {

constexpr int kSize = 200;

class HudPainterGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        for (const char* file : {"shader/hudShader.vertex", "shader/hudShader.fragment"}) work.copyFromGame(file);
    }
    vex::testing::ScopedWorkDir work;
};

// The window place as a pixel of the square target.
std::array<int, 2> pixelOf(glm::vec2 place) {
    return {static_cast<int>((place.x * 0.5f + 0.5f) * kSize), static_cast<int>((place.y * 0.5f + 0.5f) * kSize)};
}

TEST_F(HudPainterGLTest, ShapesLandWhereTheLayoutSaysAndTheCanvasEmpties) {
    vex::testing::OffscreenTarget target(kSize);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    HudCanvas& canvas = HudPainter::instance().canvas();
    canvas.setWindowSize(kSize, kSize);
    // The meter's bar in green, and a yellow arrow pointing right from the left of the middle.
    canvas.rectangle(HudLayout::meterLow(), HudLayout::meterHigh(), {0, 1, 0, 1});
    canvas.arrow({-0.5f, 0.0f}, 0.0f, 20.0f, 3.0f, {1, 1, 0, 1});
    // Half see-through red over the bottom right corner.
    canvas.rectangle({0.6f, -1.0f}, {1.0f, -0.6f}, {1, 0, 0, 0.5f});
    HudPainter::instance().draw();
    EXPECT_TRUE(canvas.corners().empty());

    const auto meter = pixelOf((HudLayout::meterLow() + HudLayout::meterHigh()) * 0.5f);
    EXPECT_EQ(target.pixel(meter[0], meter[1]), (std::array<unsigned char, 4>{0, 255, 0, 255}));
    const auto arrow = pixelOf({-0.5f + 2.0f * 10.0f / kSize, 0.0f}); // halfway to the tip
    EXPECT_EQ(target.pixel(arrow[0], arrow[1]), (std::array<unsigned char, 4>{255, 255, 0, 255}));
    const auto ahead = pixelOf({-0.5f + 2.0f * 30.0f / kSize, 0.0f}); // past the tip and its rim
    EXPECT_EQ(target.pixel(ahead[0], ahead[1])[1], 0);
    const auto beside = pixelOf({-0.5f + 2.0f * 21.5f / kSize, 0.0f}); // the rim round the tip
    const auto rim = target.pixel(beside[0], beside[1]);
    EXPECT_LT(rim[0], 40);
    EXPECT_LT(rim[1], 40);
    const auto corner = target.pixel(kSize - 5, 5);
    EXPECT_NEAR(corner[0], 128, 2) << "blended with the black below";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Nothing new on the canvas: the next draw leaves the picture as it is.
    target.clear();
    HudPainter::instance().draw();
    EXPECT_EQ(target.pixel(meter[0], meter[1]), (std::array<unsigned char, 4>{0, 0, 0, 255}));
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

} // namespace
