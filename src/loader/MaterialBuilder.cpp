#include "loader/MaterialBuilder.h"

#include "scenegraph/SGMaterial.h"

namespace vex::loader {

void MaterialBuilder::newMaterial(const std::string& name) { current = makeMaterial(name); }

void MaterialBuilder::colour(Colour which, const glm::vec3& rgb) {
    switch (which) {
    case Colour::Ambient: current->ka = rgb; break;
    case Colour::Diffuse: current->kd = rgb; break;
    case Colour::Specular: current->ks = rgb; break;
    case Colour::Transmission: current->tf = rgb; break;
    }
}

void MaterialBuilder::value(Value which, float number) {
    switch (which) {
    case Value::Dissolve: current->d = number; break;
    case Value::Shininess: current->ns = number; break;
    case Value::Refraction: current->ni = number; break;
    case Value::Sharpness: current->sharpness = number; break;
    }
}

void MaterialBuilder::illum(int model) { current->illum = model; }

void MaterialBuilder::map(Map which, bool sourceHasAlpha, bool storeAlpha, const std::string& base,
                          const std::string& extension) {
    const unsigned texture = loadTexture(sourceHasAlpha, storeAlpha, base, extension);
    switch (which) {
    case Map::Ambient: current->kaMap = texture; break;
    case Map::Diffuse: current->kdMap = texture; break;
    case Map::Specular: current->ksMap = texture; break;
    case Map::Bump: current->bumpMap = texture; break;
    }
}

void MaterialBuilder::shader(const std::string& vertex, const std::string& fragment, const std::string& geometry) {
    applyProgram(*current, vertex, fragment, geometry);
}

} // namespace vex::loader
