#include "hud/HudCanvas.h"

#include <cmath>
#include <utility>

namespace vex::hud {

void HudCanvas::setWindowSize(int newWidth, int newHeight) {
    width = newWidth > 0 ? newWidth : 1;
    height = newHeight > 0 ? newHeight : 1;
}

glm::vec2 HudCanvas::pixels(glm::vec2 offset) const {
    return {offset.x * 2.0f / static_cast<float>(width), offset.y * 2.0f / static_cast<float>(height)};
}

void HudCanvas::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour) {
    // Counter-clockwise, the front face, so the renderer draws every triangle with back faces culled.
    const glm::vec2 ab = b - a, ac = c - a;
    if (ab.x * ac.y - ab.y * ac.x < 0.0f) std::swap(b, c);
    drawn.push_back({a, colour});
    drawn.push_back({b, colour});
    drawn.push_back({c, colour});
}

void HudCanvas::rectangle(glm::vec2 from, glm::vec2 to, glm::vec4 colour) {
    triangle(from, {to.x, from.y}, to, colour);
    triangle(from, to, {from.x, to.y}, colour);
}

void HudCanvas::arrow(glm::vec2 centre, float angle, float length, float rim, glm::vec4 colour) {
    const glm::vec2 along(std::cos(angle), std::sin(angle));
    const glm::vec2 across(-along.y, along.x);
    // A broad head with a notch at the back reads as "this way" at a glance, even small.
    auto head = [&](float grow, glm::vec4 fill) {
        const float size = length + grow;
        const glm::vec2 tip = centre + pixels(along * size);
        const glm::vec2 left = centre + pixels(-along * (size * 0.7f) + across * (size * 0.85f));
        const glm::vec2 right = centre + pixels(-along * (size * 0.7f) - across * (size * 0.85f));
        const glm::vec2 notch = centre + pixels(-along * (size * 0.25f - grow * 0.5f));
        triangle(tip, left, notch, fill);
        triangle(tip, notch, right, fill);
    };
    head(rim * 1.8f, kOutline);
    head(0.0f, colour);
}

void HudCanvas::burst(glm::vec2 centre, float radius, float rayLength, int rays, glm::vec4 colour) {
    constexpr float kTurn = 6.2831853f;
    for (int ray = 0; ray < rays; ++ray) {
        const float angle = kTurn * (static_cast<float>(ray) + 0.5f) / static_cast<float>(rays);
        const glm::vec2 along(std::cos(angle), std::sin(angle));
        const glm::vec2 across(-along.y, along.x);
        const float half = rayLength * 0.28f;
        triangle(centre + pixels(along * (radius + rayLength)), centre + pixels(along * radius + across * half),
                 centre + pixels(along * radius - across * half), colour);
    }
}

} // namespace vex::hud
