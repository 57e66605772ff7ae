// The HUD's shapes for one frame: coloured triangles in window coordinates (-1..1, y up), built from
// sizes in pixels so they keep their proportions in any window. The renderer draws them over the frame,
// under the texts, and the canvas starts empty again for the next frame.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace vex::hud {

class HudCanvas {
public:
    // One corner: place, then colour with its opacity.
    struct Corner {
        glm::vec2 place{0.0f};
        glm::vec4 colour{0.0f};
    };
    // The outline every shape gets, so it reads on sky, grass and red caps alike.
    static constexpr glm::vec4 kOutline{0.06f, 0.03f, 0.1f, 0.85f};

    void setWindowSize(int width, int height);
    float aspect() const { return static_cast<float>(width) / static_cast<float>(height); }

    // Stored counter-clockwise whatever the order given.
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour);
    // A rectangle between two window places (any two opposite corners).
    void rectangle(glm::vec2 from, glm::vec2 to, glm::vec4 colour);
    // An arrow head whose tip lies `length` pixels from centre along angle (radians from +x towards +y, in
    // pixels), with a dark rim of `rim` pixels round it.
    void arrow(glm::vec2 centre, float angle, float length, float rim, glm::vec4 colour);
    // A ring of rays round centre: radius in pixels, each ray a thin triangle pointing outwards.
    void burst(glm::vec2 centre, float radius, float rayLength, int rays, glm::vec4 colour);

    // Pixels as window-coordinate offsets.
    glm::vec2 pixels(glm::vec2 offset) const;

    const std::vector<Corner>& corners() const { return drawn; }
    void clear() { drawn.clear(); }

private:
    int width = 1, height = 1;
    std::vector<Corner> drawn;
};

} // namespace vex::hud
