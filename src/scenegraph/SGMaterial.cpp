#include "scenegraph/SGMaterial.h"

#include "platform/BindingCache.h"
#include "scenegraph/BakedSky.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGFBO.h"
#include "scenegraph/SGPointLight.h"
#include "scenegraph/TextureLoader.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>

namespace vex::scenegraph {
namespace {

// Maps clip coordinates -1..1 to texture coordinates 0..1: the shadow-map lookup of every material.
const glm::mat4 kShadowBias(0.5f, 0.0f, 0.0f, 0.0f, //
                            0.0f, 0.5f, 0.0f, 0.0f, //
                            0.0f, 0.0f, 0.5f, 0.0f, //
                            0.5f, 0.5f, 0.5f, 1.0f);

using platform::BindingCache;

void bindTexture(unsigned program, unsigned unit, unsigned target, unsigned texture, int location) {
    BindingCache& bindings = BindingCache::instance();
    bindings.bindTexture(unit, target, texture);
    bindings.uniform1i(program, location, static_cast<int>(unit));
}

} // namespace

void SGMaterial::setShader(unsigned newProgram) {
    program = newProgram;
    auto locate = [this](const char* name) { return glGetUniformLocation(program, name); };
    kdMapLocation = locate("KdMap");
    if (kdMapLocation == -1) kdMapLocation = locate("textureMap");
    kaMapLocation = locate("KaMap");
    ksMapLocation = locate("KsMap");
    bumpMapLocation = locate("bumpMap");
    kdLocation = locate("Kd");
    kaLocation = locate("Ka");
    ksLocation = locate("Ks");
    tfLocation = locate("Tf");
    dLocation = locate("D");
    nsLocation = locate("Ns");
    niLocation = locate("Ni");
    sharpnessLocation = locate("Sharpness");
    shadowMapLocation = locate("shadowMap");
    modelLocation = locate("model");
    normalMatrixLocation = locate("normalMatrix");
    edibleLocation = locate("edible");
    highlightCosineLocation = locate("highlightCosine");
    shadowMatrixLocation = locate("MTS");
    cartoonMapLocation = locate("CartoonMap");
    if (cartoonMapLocation != -1) cartoonMap = loader::TextureLoader::instance().loadTexture1D("cartoon", "png");
    bandLimitsLocation = locate("bandLimits");
    bandLevelsLocation = locate("bandLevels");
    if (bandLimitsLocation != -1 || bandLevelsLocation != -1) {
        const ToonBands& bands = loader::TextureLoader::instance().loadToonBands("cartoon", "png");
        bandLimits = bands.limits();
        bandLevels = bands.levels();
    }
    skyMapLocation = locate("SkyMap");
    if (skyMapLocation != -1) skyMap = BakedSky::instance().cubeMap(SGFBO::instance().height());
}

void SGMaterial::bind() {
    BindingCache& bindings = BindingCache::instance();
    bindings.useProgram(program);
    if (program != 0) {
        SGCamera::instance().bindMatrices(program);
        SGPointLight::setLightUniformsAll(program);
        SGPointLight::setLightTransformationAll(program);
    }
    const struct {
        unsigned texture;
        int location;
    } maps[] = {{kdMap, kdMapLocation}, {kaMap, kaMapLocation}, {ksMap, ksMapLocation}, {bumpMap, bumpMapLocation}};
    for (unsigned unit = 0; unit < 4; ++unit)
        if (maps[unit].location != -1 && maps[unit].texture != 0)
            bindTexture(program, unit, GL_TEXTURE_2D, maps[unit].texture, maps[unit].location);
    if (cartoonMapLocation >= 0 && cartoonMap != 0)
        bindTexture(program, 4, GL_TEXTURE_1D, cartoonMap, cartoonMapLocation);
    if (skyMapLocation >= 0 && skyMap != 0) bindTexture(program, 5, GL_TEXTURE_CUBE_MAP, skyMap, skyMapLocation);
    if (shadowMapLocation != -1)
        bindTexture(program, 9, GL_TEXTURE_2D, SGFBO::instance().targets().shadowTexture(), shadowMapLocation);
    bindings.uniformMatrix4fv(program, shadowMatrixLocation, glm::value_ptr(kShadowBias));
    const struct {
        int location;
        const glm::vec3& colour;
    } colours[] = {{kdLocation, kd}, {kaLocation, ka}, {ksLocation, ks}, {tfLocation, tf}};
    for (const auto& colour : colours)
        bindings.uniform3fv(program, colour.location, glm::value_ptr(colour.colour));
    const struct {
        int location;
        float value;
    } values[] = {{dLocation, d}, {nsLocation, ns}, {niLocation, ni}, {sharpnessLocation, sharpness}};
    for (const auto& value : values)
        bindings.uniform1f(program, value.location, value.value);
    bindings.uniform3fv(program, bandLimitsLocation, glm::value_ptr(bandLimits));
    bindings.uniform4fv(program, bandLevelsLocation, glm::value_ptr(bandLevels));
    // Materials without a shininess get no highlight: no cosine is above 1.
    if (highlightCosineLocation >= 0)
        bindings.uniform1f(program, highlightCosineLocation, ns >= 1.0f ? std::exp2(-1.0f / ns) : 2.0f);
}

} // namespace vex::scenegraph
