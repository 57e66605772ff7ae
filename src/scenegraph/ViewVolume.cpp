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
    int outside[6] = {};
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 corner(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0, 1.0f);
        if (glm::length(glm::vec3(corner) - centre) > radius) return false;
        const glm::vec4 clip = camera * corner;
        const float w = clip.w + kClipMargin;
        outside[0] += clip.x > w;
        outside[1] += clip.x < -w;
        outside[2] += clip.y > w;
        outside[3] += clip.y < -w;
        outside[4] += clip.z > w;
        outside[5] += clip.z < -w;
    }
    for (int count : outside) {
        if (count == 8) return false;
    }
    return true;
}

} // namespace vex::scenegraph
