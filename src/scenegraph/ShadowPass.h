// The level's shadow pass. With one directional light, the casters that stand still are drawn once over
// the whole map into the renderer's static layer, and again only when the light or one of them changes
// (a caster comes, goes or is placed elsewhere); every frame's map starts from that layer. The moving
// casters are drawn each frame, only where a surface that shows shadows looks the map up: under the
// sub-models the camera sees whose material reads the shadow map and which have a normal turned to the
// light (the material programs darken a surface turned away from the light without reading the map), as
// far as their boxes lie in the camera's view volume. A moving caster whose box lies outside that part of
// the map is not drawn; the others are drawn within it, and the renderer is told where, so that the next
// frame restores the layer there and nowhere else. With a point light or several lights, every caster is
// drawn over the whole map every frame.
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
    // Keeps the sub-model with the world matrix it is drawn with now; moving: it may move or go before
    // the next frame (the context's movingCasters).
    void add(SGSubModel& part, bool moving);
    // Draws what was handed in, in the order it came, with the context's shadow program, which the
    // caller made current, and its draw options.
    void draw(const DrawContext& context);

    // Off: every moving caster is drawn over the whole map (for a test to compare the two).
    bool restricted = true;
    // Of the last draw: the casters handed in, those drawn into the map this frame, those the map started
    // from (the static layer) and the part of the map the moving ones were drawn into.
    int casters() const { return static_cast<int>(parts.size()); }
    int drawn() const { return drawnCount; }
    int layered() const { return static_cast<int>(layer.size()); }
    const Region& region() const { return lastRegion; }
    // How many times the static layer has been drawn.
    int layerDraws() const { return layerDrawCount; }

private:
    struct Part {
        SGSubModel* subModel;
        const glm::mat4* model;
        bool moving;
    };
    // A caster of the static layer as it was drawn there.
    struct Placed {
        const SGSubModel* subModel;
        glm::mat4 model;
        bool operator==(const Placed&) const = default;
    };

    // Draws the static layer again unless it holds these static casters under this light.
    void refreshLayer(const glm::mat4& lightTransformation, const DrawContext& context);
    static void drawPart(const Part& part, const DrawContext& context);

    std::vector<Part> parts;
    int drawnCount = 0;
    Region lastRegion;
    // What the static layer holds, and this frame's static casters to compare with it.
    std::vector<Placed> layer, standing;
    glm::mat4 layerLight{0.0f};
    int layerDrawCount = 0;
};

} // namespace vex::scenegraph
