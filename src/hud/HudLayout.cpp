#include "hud/HudLayout.h"

namespace vex::hud {

float HudLayout::centredX(const std::string& text, float divisor) {
    if (text.empty()) return 1.0f;
    // The first glyph's whole cell, then 1.5 half cells for every further glyph.
    const float span = (2.0f + 1.5f * static_cast<float>(text.size() - 1)) / divisor;
    return 1.0f - span / 2.0f;
}

} // namespace vex::hud
