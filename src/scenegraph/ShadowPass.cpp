#include "scenegraph/ShadowPass.h"

#include "platform/BindingCache.h"
#include "scenegraph/Hexahedron.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGDirectionalLight.h"
#include "scenegraph/SGFBO.h"
#include "scenegraph/SGMaterial.h"
#include "scenegraph/SGSubModel.h"
#include "scenegraph/SubModelGeometry.h"

#include <GL/glew.h>
#include <glm/common.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

namespace vex::scenegraph {

namespace {


constexpr int kMapSize = SGFBO::kShadowMapSize;
// The shadow lookup blends the four texels around its point: a receiver reads a texel beyond its box.
constexpr float kFilterMargin = 2.0f * 2.0f / kMapSize;

// A rectangle of the map in normalised device coordinates.
struct Area {
    glm::vec2 low{1e30f}, high{-1e30f};
    bool empty() const { return !(low.x < high.x && low.y < high.y); }
    bool meets(const Area& other) const {
        return !(high.x < other.low.x || low.x > other.high.x || high.y < other.low.y || low.y > other.high.y);
    }
};

const Area kWholeMap{glm::vec2(-1.0f), glm::vec2(1.0f)};

struct Box {
    glm::vec3 low{1e30f}, high{-1e30f};
    glm::vec3 corner(int index) const {
        return {(index & 1) ? high.x : low.x, (index & 2) ? high.y : low.y, (index & 4) ? high.z : low.z};
    }
    void add(const glm::vec3& point) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
};

// What a sub-model's box covers of the map seen from the light; the whole map when a corner lies at or
// behind the light's eye plane, where the projection says nothing.
Area footprint(const glm::mat4& lightTimesModel, const SGSubModel& part) {
    Area area;
    const Box local{part.geometry.boxMin, part.geometry.boxMax};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 clip = lightTimesModel * glm::vec4(local.corner(corner), 1.0f);
        if (!(clip.w > 1e-6f)) return kWholeMap;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        area.low = glm::min(area.low, ndc);
        area.high = glm::max(area.high, ndc);
    }
    return area;
}

// What a receiver may look up: its box under model as far as the camera sees it, seen from the light.
// Every pixel the colour pass shades lies in the view volume, and each of the receiver's pixels also in
// its box. Empty when the box lies outside the view.
Area visibleFootprint(const glm::dmat4& light, const Hexahedron& view, const glm::mat4& model,
                      const SGSubModel& part) {
    Area area;
    for (const glm::dvec3& point : Hexahedron::box(model, part.geometry.boxMin, part.geometry.boxMax).intersection(view)) {
        const glm::dvec4 clip = light * glm::dvec4(point, 1.0);
        if (!(clip.w > 1e-6)) return kWholeMap;
        const glm::vec2 ndc(glm::dvec2(clip) / clip.w);
        area.low = glm::min(area.low, ndc);
        area.high = glm::max(area.high, ndc);
    }
    return area;
}

// The world-space box around a sub-model's box under model.
Box worldBox(const glm::mat4& model, const SGSubModel& part) {
    const Box local{part.geometry.boxMin, part.geometry.boxMax};
    Box world;
    for (int corner = 0; corner < 8; ++corner) world.add(glm::vec3(model * glm::vec4(local.corner(corner), 1.0f)));
    return world;
}

// Whether the camera may see the box or the shadow it throws, from a light at eye, down to the height of
// the lowest receiver (up is +z): the box swept along the light's rays to that height.
bool shadowInView(const Box& caster, const glm::vec3& eye, float lowest) {
    Box swept = caster;
    for (int index = 0; index < 8; ++index) {
        const glm::vec3 corner = caster.corner(index);
        if (corner.z <= lowest) continue;
        if (eye.z <= corner.z) return true; // lit from below its top: no floor to bound the shadow
        swept.add(corner + (corner - eye) * ((corner.z - lowest) / (eye.z - corner.z)));
    }
    return SGCamera::instance().isVisible(swept.low.x, swept.low.y, swept.low.z, swept.high.x, swept.high.y,
                                          swept.high.z);
}

// The one directional light whose view the shadow map holds; null with a point light or several lights,
// for which the whole map is drawn.
SGDirectionalLight* onlyDirectionalLight() {
    const auto& lights = SGPointLight::registry();
    return lights.size() == 1 ? dynamic_cast<SGDirectionalLight*>(lights.front()) : nullptr;
}

using Region = ShadowPass::Region;

// The rectangle of texels that holds an area, grown by margin texels and kept within the map.
Region texels(const Area& area, int margin) {
    const auto texel = [](float ndc) { return (ndc * 0.5f + 0.5f) * kMapSize; };
    const int left = std::max(0, static_cast<int>(std::floor(texel(area.low.x))) - margin);
    const int bottom = std::max(0, static_cast<int>(std::floor(texel(area.low.y))) - margin);
    const int right = std::min(kMapSize, static_cast<int>(std::ceil(texel(area.high.x))) + margin);
    const int top = std::min(kMapSize, static_cast<int>(std::ceil(texel(area.high.y))) + margin);
    if (right <= left || top <= bottom) return Region{};
    return Region{left, bottom, right - left, top - bottom};
}

} // namespace

void ShadowPass::collect() { parts.clear(); }

void ShadowPass::add(SGSubModel& part, bool moving) { parts.push_back({&part, part.geometry.modelMatrix, moving}); }

void ShadowPass::draw(const DrawContext& gathering) {
    DrawContext context = gathering;
    context.shadowCasters = nullptr; // from here on they are drawn
    drawnCount = 0;
    lastRegion = Region{0, 0, kMapSize, kMapSize};
    SGFBO& renderer = SGFBO::instance();
    SGDirectionalLight* light = onlyDirectionalLight();
    if (!light) {
        renderer.discardStaticShadows();
        layer.clear();
        for (const Part& part : parts) drawPart(part, context);
        drawnCount = casters();
        return;
    }
    const glm::mat4 lightTransformation = *light->getLightTransformation();
    refreshLayer(lightTransformation, context);

    // Lines stray up to a pixel beyond their triangles, where no box bounds what they look up.
    const bool whole = !restricted || context.options.wireframe;
    Area receivers = kWholeMap;
    float lowestReceiver = 1e30f;
    if (!whole) {
        const glm::dmat4 preciseLight(lightTransformation);
        const Hexahedron view = Hexahedron::viewVolume(SGCamera::instance().getCameraMatrix());
        const glm::vec3 toLight = light->getWorldDirection();
        receivers = Area{};
        for (const Part& part : parts) {
            const SGSubModel& receiver = *part.subModel;
            if (!receiver.material || receiver.material->shadowMapLocation < 0) continue;
            if (context.options.frustumCulling && !receiver.inView(*part.model)) continue;
            // Normals turn with the inverse transpose: (N n) . l = n . (inverse(M) l) for the 3x3 part M.
            if (!receiver.geometry.mayFace(glm::inverse(glm::mat3(*part.model)) * toLight)) continue;
            const Area area = visibleFootprint(preciseLight, view, *part.model, receiver);
            if (area.empty()) continue;
            receivers.low = glm::min(receivers.low, area.low - kFilterMargin);
            receivers.high = glm::max(receivers.high, area.high + kFilterMargin);
            lowestReceiver = std::min(lowestReceiver, worldBox(*part.model, receiver).low.z);
        }
        receivers.low = glm::max(receivers.low, kWholeMap.low);
        receivers.high = glm::min(receivers.high, kWholeMap.high);
        if (receivers.empty()) {
            lastRegion = Region{}; // nothing in view shows a shadow: the map is the static layer
            renderer.shadowPassDrawsWithin(lastRegion);
            return;
        }
        lastRegion = texels(receivers, 0);
        platform::BindingCache::instance().enable(GL_SCISSOR_TEST);
        glScissor(lastRegion.x, lastRegion.y, lastRegion.width, lastRegion.height);
    }

    const bool cull = !whole && context.options.frustumCulling;
    const glm::vec3 eye = light->getWorldPosition();
    Area drawnOver;
    for (const Part& part : parts) {
        if (!part.moving) continue;
        const Area area = footprint(lightTransformation * *part.model, *part.subModel);
        if (!area.meets(receivers)) continue;
        if (cull && !shadowInView(worldBox(*part.model, *part.subModel), eye, lowestReceiver)) continue;
        drawPart(part, context);
        ++drawnCount;
        drawnOver.low = glm::min(drawnOver.low, glm::max(area.low, receivers.low));
        drawnOver.high = glm::max(drawnOver.high, glm::min(area.high, receivers.high));
    }
    if (!whole) platform::BindingCache::instance().disable(GL_SCISSOR_TEST);
    // A texel more around what was drawn: its footprint bounds the texel centres its triangles cover.
    renderer.shadowPassDrawsWithin(drawnOver.empty() ? Region{} : texels(drawnOver, 1));
}

void ShadowPass::refreshLayer(const glm::mat4& lightTransformation, const DrawContext& context) {
    standing.clear();
    for (const Part& part : parts)
        if (!part.moving) standing.push_back({part.subModel, *part.model});
    SGFBO& renderer = SGFBO::instance();
    // The renderer's layer is this pass's once it has drawn one and nobody discarded it since.
    if (layerDrawCount > 0 && renderer.targets().holdsStaticShadows() && lightTransformation == layerLight &&
        standing == layer)
        return;
    renderer.beginStaticShadows();
    for (const Part& part : parts)
        if (!part.moving) drawPart(part, context);
    renderer.endStaticShadows();
    layer.swap(standing);
    layerLight = lightTransformation;
    ++layerDrawCount;
}

void ShadowPass::drawPart(const Part& part, const DrawContext& context) {
    part.subModel->geometry.modelMatrix = part.model;
    part.subModel->drawGeometry(context);
}

} // namespace vex::scenegraph
