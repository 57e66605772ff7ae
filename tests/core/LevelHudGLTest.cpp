// The level's HUD composed for a frame, on plain nodes (no window is needed): the label over the counter,
// the meter's line and pips where the layout puts them and filled by the meals eaten, the growth moment,
// and the pointer over the nearest meal the creature can eat now, or at the window's edge towards it.
#include "base/LevelState.h"
#include "core/LevelHud.h"
#include "hud/EdgePointer.h"
#include "hud/HudLayout.h"
#include "hud/MealFeedback.h"
#include "physics/SGActor.h"
#include "physics/SGEatable.h"
#include "scenegraph/HudPainter.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGFBO.h"
#include "scenegraph/SGGroup.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using vex::game::LevelHud;
using vex::hud::HudCanvas;
using vex::hud::HudLayout;

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr float kAspect = static_cast<float>(kWidth) / kHeight;

class LevelHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::testing::internal::CaptureStderr();
        // The body at the origin, heading 0: the creature faces +y.
        vex::scenegraph::SGActor::instance().addChild(new vex::scenegraph::SGObject());
        level = new vex::scenegraph::SGGroup();
        near = meal(0.05f, {0.3f, 1.5f, 0.0f});
        meal(0.5f, {0.0f, 0.8f, 0.0f}); // nearer, but too big yet
        vex::scenegraph::SGCamera::instance().setChild(level);
        look({0.0f, 1.0f, 0.0f});
        hud.init(level, kWidth, kHeight);
    }
    void TearDown() override {
        vex::scenegraph::SGCamera::instance().cleanup(); // the level's nodes go with it
        ::testing::internal::GetCapturedStderr();
    }

    vex::scenegraph::SGEatable* meal(float value, glm::vec3 place) {
        auto* made = new vex::scenegraph::SGEatable();
        made->setValue(value);
        made->setTransformation(glm::translate(glm::mat4(1.0f), place));
        made->updateTransformation();
        level->addChild(made);
        return made;
    }
    // The camera behind and above the body, looking the way given.
    static void look(glm::vec3 way) {
        auto& camera = vex::scenegraph::SGCamera::instance();
        camera.setViewVolume(0.52359837f, 0.01f, 100.0f, kAspect);
        camera.setProjection(glm::perspective(glm::radians(60.0f), kAspect, 0.01f, 100.0f));
        const glm::vec3 eye = glm::vec3(0.0f, 0.0f, 0.3f) - way * 0.4f;
        camera.setView(glm::lookAt(eye, eye + way + glm::vec3(0.0f, 0.0f, -0.15f), glm::vec3(0, 0, 1)));
        camera.updateMatrices();
    }
    // One frame's HUD: its shapes (taken off the canvas) and its texts.
    std::vector<HudCanvas::Corner> frame() {
        vex::scenegraph::SGFBO::instance().clearTexts();
        hud.draw(state);
        HudCanvas& canvas = vex::scenegraph::HudPainter::instance().canvas();
        std::vector<HudCanvas::Corner> corners = canvas.corners();
        canvas.clear();
        return corners;
    }
    static bool shown(const std::string& text) {
        const auto& texts = vex::scenegraph::SGFBO::instance().textLayout().texts;
        return std::any_of(texts.begin(), texts.end(), [&](const auto& entry) { return entry.text == text; });
    }
    static std::vector<glm::vec2> coloured(const std::vector<HudCanvas::Corner>& corners, glm::vec4 colour) {
        std::vector<glm::vec2> places;
        for (const HudCanvas::Corner& corner : corners)
            if (corner.colour == colour) places.push_back(corner.place);
        return places;
    }

    vex::scenegraph::SGGroup* level = nullptr;
    vex::scenegraph::SGEatable* near = nullptr;
    LevelHud hud;
    vex::LevelState state;
};

TEST_F(LevelHudTest, LabelAndMeterSitWhereTheLayoutSaysAndCountTheMeals) {
    std::vector<HudCanvas::Corner> corners = frame();
    EXPECT_TRUE(shown(HudLayout::kCounterLabel));
    EXPECT_TRUE(shown("Grow in 7"));
    const glm::vec2 low = HudLayout::meterLow(), high = HudLayout::meterHigh();
    const std::vector<glm::vec2> empty = coloured(corners, LevelHud::kMeterEmpty);
    ASSERT_EQ(empty.size(), 7u * 6u) << "seven empty pips";
    for (glm::vec2 place : empty) {
        EXPECT_GE(place.x, low.x - 1e-5f);
        EXPECT_LE(place.x, high.x + 1e-5f);
        EXPECT_GE(place.y, low.y - 1e-5f);
        EXPECT_LE(place.y, high.y + 1e-5f);
    }

    vex::scenegraph::SGActor::instance().addGrowth(vex::scenegraph::Creature::kBodyMeal);
    corners = frame();
    EXPECT_TRUE(shown("Grow in 6"));
    const std::vector<glm::vec2> full = coloured(corners, LevelHud::kMeterFull);
    ASSERT_EQ(full.size(), 6u) << "the first pip is filled";
    for (glm::vec2 place : full) EXPECT_LE(place.x, low.x + (high.x - low.x) / 7.0f + 1e-5f);

    vex::hud::MealFeedback::instance().grew();
    frame();
    EXPECT_TRUE(shown("You grew!"));
    EXPECT_FALSE(shown("Grow in 6")) << "the meter's line says it too, while the moment lasts";
}

TEST_F(LevelHudTest, PointerLeadsToTheNearestMealThatCanBeEatenNow) {
    const auto& camera = vex::scenegraph::SGCamera::instance();
    const vex::hud::EdgePointer::Placement meal =
        vex::hud::EdgePointer::place(camera.getCameraMatrix(), kAspect, near->place());
    ASSERT_TRUE(meal.inView);
    std::vector<glm::vec2> pointer = coloured(frame(), LevelHud::kMealColour);
    ASSERT_FALSE(pointer.empty());
    // Over the small meal (the bigger one nearer by is passed over), pointing down at it.
    for (glm::vec2 place : pointer) {
        EXPECT_NEAR(place.x, meal.place.x, 40.0f * 2.0f / kWidth);
        EXPECT_GT(place.y, meal.place.y);
    }

    // Looking along +x, the meal lies to the left: the pointer sits at the left edge.
    look({1.0f, 0.0f, 0.0f});
    pointer = coloured(frame(), LevelHud::kMealColour);
    ASSERT_FALSE(pointer.empty());
    for (glm::vec2 place : pointer) EXPECT_LT(place.x, -0.8f);

    // Big enough for the other one too: it is nearer, so the pointer moves to it.
    look({0.0f, 1.0f, 0.0f});
    vex::scenegraph::SGActor::instance().size = 0.5f;
    const vex::hud::EdgePointer::Placement big =
        vex::hud::EdgePointer::place(camera.getCameraMatrix(), kAspect, {0.0f, 0.8f, 0.0f});
    pointer = coloured(frame(), LevelHud::kMealColour);
    ASSERT_FALSE(pointer.empty());
    for (glm::vec2 place : pointer) EXPECT_NEAR(place.x, big.place.x, 40.0f * 2.0f / kWidth);
}

} // namespace
