#include "core/LevelHud.h"

#include "base/LevelState.h"
#include "hud/EdgePointer.h"
#include "hud/HudLayout.h"
#include "hud/MealCompass.h"
#include "hud/MealCue.h"
#include "hud/MealFeedback.h"
#include "physics/SGActor.h"
#include "scenegraph/HudPainter.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGFBO.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vex::game {

using hud::HudCanvas;
using hud::HudLayout;
using hud::MealFeedback;
using scenegraph::SGActor;
using scenegraph::SGFBO;

namespace {

// How far above a meal's middle the pointer over it starts: about the top of the largest meals.
constexpr float kMealTop = 0.03f;

void text(const std::string& line, float x, float y, glm::vec3 colour, float divisor) {
    SGFBO::instance().addText(line, x, y, 0.0f, colour.r, colour.g, colour.b, divisor);
}

glm::vec3 creaturePlace() {
    const auto& children = SGActor::instance().getChildren();
    if (children.empty()) return glm::vec3(0.0f);
    return glm::vec3(*children.front()->getWorldTransformation() * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

hud::EdgePointer::Placement project(glm::vec3 place, float aspect) {
    return hud::EdgePointer::place(scenegraph::SGCamera::instance().getCameraMatrix(), aspect, place);
}

} // namespace

void LevelHud::init(scenegraph::SGObject* level, int windowWidth, int windowHeight) {
    survey.gather(level);
    width = std::max(windowWidth, 1);
    height = std::max(windowHeight, 1);
}

void LevelHud::update(float seconds) {
    clock = std::fmod(clock + seconds, 60.0f);
    hud::MealCue::instance().advance(seconds);
    MealFeedback::instance().update(seconds);
}

void LevelHud::draw(const LevelState& state) {
    scenegraph::HudPainter::instance().canvas().setWindowSize(width, height);
    drawCounterLabel();
    drawMeter();
    drawPointer(state.eatablesLeft <= 0);
    drawPops();
    drawLines();
}

void LevelHud::drawCounterLabel() {
    text(HudLayout::kCounterLabel, HudLayout::kLabelX, HudLayout::kLabelY, {1.0f, 0.93f, 0.8f},
         HudLayout::kSmallDivisor);
}

void LevelHud::drawMeter() {
    HudCanvas& canvas = scenegraph::HudPainter::instance().canvas();
    const SGActor& creature = SGActor::instance();
    const int pips = scenegraph::Creature{}.mealsToGrow();
    const int toGrow = creature.mealsToGrow();
    const bool growing = MealFeedback::instance().growthLeft() > 0.0f;
    // While the creature grows the meter shows the step it just made: full, blinking.
    const int filled = growing ? pips : std::clamp(pips - toGrow, 0, pips);
    const bool lit = !growing || std::fmod(clock, 0.3f) < 0.18f;
    const std::string line = growing ? "You grew!" : "Grow in " + std::to_string(toGrow);
    text(line, HudLayout::kMeterLeft, HudLayout::kMeterLineY, {1.0f, 0.93f, 0.8f}, HudLayout::kSmallDivisor);

    const glm::vec2 low = HudLayout::meterLow(), high = HudLayout::meterHigh();
    const glm::vec2 rim = canvas.pixels({2.0f, 2.0f});
    canvas.rectangle(low - rim, high + rim, HudCanvas::kOutline);
    const float pitch = (high.x - low.x) / static_cast<float>(pips);
    const float gap = canvas.pixels({2.0f, 0.0f}).x;
    for (int pip = 0; pip < pips; ++pip) {
        const float left = low.x + pitch * static_cast<float>(pip);
        const glm::vec4 colour = pip < filled && lit ? kMeterFull : kMeterEmpty;
        canvas.rectangle({left + gap * 0.5f, low.y}, {left + pitch - gap * 0.5f, high.y}, colour);
    }
}

void LevelHud::drawPointer(bool countReached) {
    const glm::vec2 facing(scenegraph::Creature::stepVector(SGActor::instance().heading, 1.0f));
    const std::optional<hud::MealCompass::Target> target =
        hud::MealCompass::choose(creaturePlace(), facing, survey.meals(), survey.goal(), countReached);
    if (!target) return;
    HudCanvas& canvas = scenegraph::HudPainter::instance().canvas();
    const glm::vec4 colour = target->goal ? kGoalColour : kMealColour;
    const hud::EdgePointer::Placement at = project(target->place, canvas.aspect());
    if (at.inView) {
        // Over the meal, clear of its top, bobbing gently and pointing down at it.
        const hud::EdgePointer::Placement top =
            project(target->place + glm::vec3(0.0f, 0.0f, kMealTop), canvas.aspect());
        const float bob = 4.0f * std::sin(clock * 5.0f);
        canvas.arrow(top.place + canvas.pixels({0.0f, 22.0f + bob}), at.angle, 15.0f, 2.5f, colour);
    } else {
        canvas.arrow(at.place, at.angle, 18.0f, 3.0f, colour);
    }
    if (target->goal) {
        const glm::vec2 label = at.place + canvas.pixels({0.0f, at.inView ? 62.0f : -44.0f});
        const float x = std::clamp(label.x + 1.0f - 0.08f, 0.0f, 1.84f);
        text("Goal", x, std::clamp(1.0f - label.y, 0.0f, 1.94f), {1.0f, 0.6f, 0.9f}, 40.0f);
    }
}

void LevelHud::drawPops() {
    HudCanvas& canvas = scenegraph::HudPainter::instance().canvas();
    const MealFeedback& feedback = MealFeedback::instance();
    if (feedback.growthLeft() > 0.0f) {
        // The growth moment: green rays spread round the creature.
        // The body sits at the bottom edge of the view, often just below it: the edge's place then.
        const hud::EdgePointer::Placement at = project(creaturePlace(), canvas.aspect());
        const float share = feedback.growthShare();
        canvas.burst(at.place, 30.0f + 90.0f * share, 26.0f, 16,
                     {kMeterFull.r, kMeterFull.g, kMeterFull.b, 1.0f - share});
    }
    for (const MealFeedback::Pop& pop : feedback.pops()) {
        // A meal is eaten at the creature's head, at the bottom of the view or just below it: there the pop
        // shows at the window's edge nearest to it.
        const hud::EdgePointer::Placement at = project(pop.place, canvas.aspect());
        const float share = pop.share();
        const bool group = pop.kind == MealFeedback::PopKind::Group;
        // Fast out, then slowing: a pop rather than a spreading ring.
        const float out = 1.0f - (1.0f - share) * (1.0f - share);
        const float radius = (group ? 14.0f : 8.0f) + out * (group ? 46.0f : 30.0f);
        glm::vec4 colour = group ? kGoalColour : kMealColour;
        colour.a = 1.0f - share * share;
        canvas.burst(at.place, radius, (group ? 16.0f : 12.0f) * (1.0f - share * 0.5f), group ? 12 : 8, colour);
        const glm::vec2 word = at.place + canvas.pixels({0.0f, 24.0f + out * 30.0f});
        text(group ? "Gulp!" : "Yum!", std::clamp(word.x + 1.0f - 0.06f, 0.0f, 1.9f), 1.0f - word.y,
             {colour.r, colour.g, colour.b}, 50.0f);
    }
}

void LevelHud::drawLines() {
    const MealFeedback& feedback = MealFeedback::instance();
    if (feedback.groupLineLeft() > 0.0f) {
        const std::string line = "A whole bunch eaten!";
        text(line, HudLayout::centredX(line, HudLayout::kGroupLineDivisor), HudLayout::kGroupLineY,
             {1.0f, 0.6f, 0.9f}, HudLayout::kGroupLineDivisor);
    }
    if (feedback.growthLeft() > 0.0f) {
        // It swells in over the first few tenths of a second.
        const float swell = std::min(feedback.growthShare() * 4.0f, 1.0f);
        const float divisor = HudLayout::kGrowthDivisor * (1.6f - 0.6f * swell);
        const std::string line = "You grew!";
        text(line, HudLayout::centredX(line, divisor), HudLayout::kGrowthY, {0.6f, 1.0f, 0.35f}, divisor);
    }
}

} // namespace vex::game
