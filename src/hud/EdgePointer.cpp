#include "hud/EdgePointer.h"

#include <algorithm>
#include <cmath>

namespace vex::hud {

EdgePointer::Placement EdgePointer::place(const glm::mat4& camera, float aspect, glm::vec3 target) {
    constexpr float kDown = -1.5707963f;
    const glm::vec4 clip = camera * glm::vec4(target, 1.0f);
    Placement placement;
    if (clip.w > 1e-6f) {
        const glm::vec2 window = glm::vec2(clip) / clip.w;
        if (std::abs(window.x) <= kInset && std::abs(window.y) <= kInset) {
            placement.inView = true;
            placement.place = window;
            placement.angle = kDown;
            return placement;
        }
    }
    // The way before the division by w: behind the camera, dividing would mirror the place through the
    // middle, and the pointer would show the wrong side to turn to.
    glm::vec2 way(clip);
    way.x *= aspect; // in pixel proportions from here on
    if (glm::dot(way, way) < 1e-12f) way = glm::vec2(0.0f, -1.0f); // dead behind: turn round
    const glm::vec2 half(kInset * aspect, kInset);
    // The frame's edge along the way, whichever of its sides the way meets first.
    const float reach = std::min(way.x != 0.0f ? half.x / std::abs(way.x) : INFINITY,
                                 way.y != 0.0f ? half.y / std::abs(way.y) : INFINITY);
    const glm::vec2 edge = way * reach;
    placement.place = glm::vec2(edge.x / aspect, edge.y);
    placement.angle = std::atan2(way.y, way.x);
    return placement;
}

} // namespace vex::hud
