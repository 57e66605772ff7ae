// Where the HUD's pointer to a place in the level goes: over the place itself while it is in view, else
// on a frame just inside the window's edge, in the direction the place lies from the middle of the view
// (a place behind the camera points the way to turn). Pure arithmetic on the camera's matrix.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vex::hud {

class EdgePointer {
public:
    // How far in from the window's edge the pointer's frame lies, as a share of the half window.
    static constexpr float kInset = 0.88f;

    struct Placement {
        bool inView = false;
        // Window coordinates, -1..1 on both axes (y up).
        glm::vec2 place{0.0f};
        // The way it points in the window, radians from +x towards +y, measured in pixels (so the arrow
        // looks along the true direction in a window that is not square). In view: straight down.
        float angle = 0.0f;
    };

    // Where the pointer to target goes for a camera (projection x view) and a window of the aspect
    // (width / height).
    static Placement place(const glm::mat4& camera, float aspect, glm::vec3 target);
};

} // namespace vex::hud
