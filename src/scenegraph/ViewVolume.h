// What the camera sees, as the renderer's culling asks it: the camera matrix (projection × view), the
// eye in world space and a sphere round the view volume, worked out once per change of the camera.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace vex::scenegraph {

class ViewVolume {
public:
    ViewVolume() = default;
    // halfAngle: half the vertical field of view in radians; aspect: width / height.
    ViewVolume(const glm::mat4& projection, const glm::mat4& view, float halfAngle, float nearPlane, float farPlane,
               float aspect);

    const glm::mat4& cameraMatrix() const { return camera; }
    const glm::vec3& eyePosition() const { return eye; }
    const glm::vec3& sphereCentre() const { return centre; }
    float sphereRadius() const { return radius; }

    // Whether the world-space box (minimum then maximum corner) may be seen: false when a corner leaves
    // the sphere or all corners lie outside one clip plane.
    bool isVisible(float x0, float y0, float z0, float x1, float y1, float z1) const;

private:
    glm::mat4 camera{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

} // namespace vex::scenegraph
