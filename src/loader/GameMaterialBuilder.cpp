#include "loader/GameMaterialBuilder.h"

#include "loader/MaterialLoader.h"
#include "scenegraph/SGMaterial.h"
#include "scenegraph/ShaderLoader.h"
#include "scenegraph/TextureLoader.h"

namespace vex::loader {

scenegraph::SGMaterial* GameMaterialBuilder::makeMaterial(const std::string& name) {
    return MaterialLoader::instance().newMaterial(name);
}

unsigned GameMaterialBuilder::loadTexture(bool sourceHasAlpha, bool storeAlpha, const std::string& base,
                                          const std::string& extension) {
    return TextureLoader::instance().loadTexture2D(sourceHasAlpha, storeAlpha, base, extension);
}

void GameMaterialBuilder::applyProgram(scenegraph::SGMaterial& material, const std::string& vertex,
                                       const std::string& fragment, const std::string& geometry) {
    material.setShader(ShaderLoader::instance().getProgram(vertex, fragment, geometry));
}

} // namespace vex::loader
