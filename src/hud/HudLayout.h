// Where the level's HUD puts its parts. Texts take the renderer's text coordinates (x from the left edge
// and y down from the top edge, both 0..2, a glyph cell 2 / divisor wide); shapes take window
// coordinates (-1..1, y up). The counter stays where and as large as it always was; its label sits
// above it and the growth meter below it.
#pragma once

#include <glm/vec2.hpp>

#include <string>

namespace vex::hud {

class HudLayout {
public:
    // The counter of meals still to eat.
    static constexpr float kCounterX = 1.7f, kCounterY = 0.31f, kCounterDivisor = 20.0f;
    // What the counter counts, in small letters above it.
    static constexpr const char* kCounterLabel = "Meals left";
    static constexpr float kLabelX = 1.62f, kLabelY = 0.22f, kSmallDivisor = 60.0f;
    // The meter's line ("Grow in 4") and its bar, below the counter.
    static constexpr float kMeterLineY = 0.47f;
    static constexpr float kMeterLeft = 1.62f, kMeterRight = 1.94f, kMeterTop = 0.535f, kMeterBottom = 0.575f;
    // The growth moment's line and the line about an eaten group, across the middle of the view.
    static constexpr float kGrowthY = 0.55f, kGrowthDivisor = 24.0f;
    static constexpr float kGroupLineY = 0.78f, kGroupLineDivisor = 40.0f;

    // A text place as a window place (the top left of its first glyph cell).
    static glm::vec2 windowPlace(float x, float y) { return {x - 1.0f, 1.0f - y}; }
    // The meter's bar in window coordinates: its lower left and upper right corners.
    static glm::vec2 meterLow() { return windowPlace(kMeterLeft, kMeterBottom); }
    static glm::vec2 meterHigh() { return windowPlace(kMeterRight, kMeterTop); }
    // The x that centres text of the divisor in the window (the glyphs advance 1.5 half cells each).
    static float centredX(const std::string& text, float divisor);
};

} // namespace vex::hud
