// The level's shadow pass. The sub-models the level hands in are drawn into the shadow map only where a
// surface that shows shadows looks it up: with one directional light, under the sub-models the camera
// sees whose material reads the shadow map and which have a normal turned to the light (the material
// programs darken a surface turned away from the light without reading the map), as far as their boxes lie
// in the camera's view volume. A caster whose box lies outside that part of the map is not drawn; the
// others are drawn within it, and the renderer is told so that it clears no more than that next frame.
#pragma once

#include "scenegraph/DrawContext.h"
#include "scenegraph/SGFBO.h"

#include <glm/mat4x4.hpp>

#include <vector>

namespace vex::scenegraph {

class SGSubModel;

class ShadowPass {
public:
    // The part of the map drawn into.
    using Region = SGFBO::ShadowRegion;

    // Starts a frame's gathering: forgets what was handed in before. The casters come through
    // drawGeometry with a context whose shadowCasters is this pass.
    void collect();
    // Keeps the sub-model with the world matrix it is drawn with now.
    void add(SGSubModel& part);
    // Draws what was handed in, in the order it came, with the context's shadow program, which the
    // caller made current, and its draw options.
    void draw(const DrawContext& context);

    // Off: every caster is drawn over the whole map (for a test to compare the two).
    bool restricted = true;
    // Of the last draw: the casters handed in, those drawn and the part of the map they were drawn into.
    int casters() const { return static_cast<int>(parts.size()); }
    int drawn() const { return drawnCount; }
    const Region& region() const { return lastRegion; }

private:
    struct Part {
        SGSubModel* subModel;
        const glm::mat4* model;
    };

    void drawPart(const Part& part, const DrawContext& context);

    std::vector<Part> parts;
    int drawnCount = 0;
    Region lastRegion;
};

} // namespace vex::scenegraph
