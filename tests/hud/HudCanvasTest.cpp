// The HUD's shapes in window coordinates: pixel sizes that keep their proportions, triangles that all
// face the front, the arrow's tip where its angle says, and the layout's centred texts.
#include "hud/HudCanvas.h"
#include "hud/HudLayout.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>

using vex::hud::HudCanvas;
using vex::hud::HudLayout;

namespace {

float signedArea(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const glm::vec2 ab = b - a, ac = c - a;
    return ab.x * ac.y - ab.y * ac.x;
}

TEST(HudCanvasTest, EveryTriangleFacesTheFront) {
    HudCanvas canvas;
    canvas.setWindowSize(1024, 768);
    canvas.triangle({0, 0}, {0, 1}, {1, 0}, glm::vec4(1)); // given clockwise
    canvas.rectangle({0.5f, 0.5f}, {0.2f, 0.1f}, glm::vec4(1));
    for (float angle : {0.0f, 1.0f, 2.5f, -2.0f}) canvas.arrow({0, 0}, angle, 16, 3, glm::vec4(1));
    canvas.burst({0.3f, -0.2f}, 20, 10, 8, glm::vec4(1));
    const auto& corners = canvas.corners();
    ASSERT_EQ(corners.size() % 3, 0u);
    // A triangle, a rectangle's two, four arrows of two heads (rim and fill) of two each, eight rays.
    ASSERT_EQ(corners.size(), 3u * (1 + 2 + 4 * 4 + 8));
    for (size_t i = 0; i < corners.size(); i += 3)
        EXPECT_GT(signedArea(corners[i].place, corners[i + 1].place, corners[i + 2].place), 0.0f)
            << "triangle " << i / 3;
    canvas.clear();
    EXPECT_TRUE(canvas.corners().empty());
}

TEST(HudCanvasTest, ArrowTipLiesItsLengthInPixelsAlongItsAngle) {
    HudCanvas canvas;
    canvas.setWindowSize(800, 400);
    // Pointing up-right at 45 degrees in pixels, 20 pixels long, drawn last over its rim.
    canvas.arrow({0.0f, 0.0f}, 0.78539816f, 20.0f, 3.0f, {1, 1, 0, 1});
    const auto& corners = canvas.corners();
    const glm::vec2 along(0.70710678f, 0.70710678f);
    glm::vec2 farthest(0.0f);
    for (size_t i = corners.size() / 2; i < corners.size(); ++i) {
        const glm::vec2 inPixels(corners[i].place.x * 400.0f, corners[i].place.y * 200.0f);
        if (glm::dot(inPixels, along) > glm::dot(farthest, along)) farthest = inPixels;
        EXPECT_EQ(corners[i].colour, glm::vec4(1, 1, 0, 1));
    }
    EXPECT_NEAR(farthest.x, 14.142f, 0.01f);
    EXPECT_NEAR(farthest.y, 14.142f, 0.01f);
    // The rim underneath reaches further and is dark.
    EXPECT_EQ(corners.front().colour, HudCanvas::kOutline);
}

TEST(HudLayoutTest, CentredTextSpansTheMiddle) {
    // One glyph of divisor 20 is 0.1 wide: it starts 0.05 left of the middle.
    EXPECT_FLOAT_EQ(HudLayout::centredX("A", 20.0f), 0.95f);
    // Three glyphs: a cell and two advances of 0.075.
    EXPECT_FLOAT_EQ(HudLayout::centredX("ABC", 20.0f), 1.0f - 0.125f);
    const glm::vec2 low = HudLayout::meterLow(), high = HudLayout::meterHigh();
    EXPECT_LT(low.x, high.x);
    EXPECT_LT(low.y, high.y);
    EXPECT_GT(high.y, -1.0f);
    EXPECT_LT(high.x, 1.0f) << "the meter stays inside the window";
}

} // namespace
