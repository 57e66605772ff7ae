#include "scenegraph/ViewVolume.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <cmath>

namespace vex::scenegraph {

namespace {
// Clip-space slack, so a box lying exactly on a plane counts as inside.
constexpr float kClipMargin = 0.0001f;
} // namespace

ViewVolume::ViewVolume(const glm::mat4& projection, const glm::mat4& view, float halfAngle, float nearPlane,
                       float farPlane, float aspect)
    : camera(projection * view), eye(glm::inverse(view)[3]),
      centre(view * glm::vec4(0.0f, (nearPlane + farPlane) * 0.5f, 0.0f, 1.0f)) {
    const float h = std::tan(halfAngle) * farPlane;
    radius = glm::length(glm::vec3(aspect * h, farPlane, h) - centre);
}

bool ViewVolume::isVisible(float x0, float y0, float z0, float x1, float y1, float z1) const {
    // Any corner outside the sphere hides the box, whatever the planes say: all eight first.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0);
        if (glm::length(corner - centre) > radius) return false;
    }
    // One bit per clip plane that every corner so far lies outside: none left, and the box is seen.
    unsigned outsideAll = 0x3f;
    for (int i = 0; i < 8 && outsideAll; ++i) {
        const glm::vec4 clip = camera * glm::vec4(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0, 1.0f);
        const float w = clip.w + kClipMargin;
        outsideAll &= unsigned(clip.x > w) | unsigned(clip.x < -w) << 1 | unsigned(clip.y > w) << 2 |
                      unsigned(clip.y < -w) << 3 | unsigned(clip.z > w) << 4 | unsigned(clip.z < -w) << 5;
    }
    return !outsideAll;
}

} // namespace vex::scenegraph
