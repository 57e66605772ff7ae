// Fills the game's materials from an MTL library: each "newmtl" makes a material in the material
// loader's table, textures and shader programs come from the texture and shader loaders.
#pragma once

#include "loader/MaterialBuilder.h"

namespace vex::loader {

class GameMaterialBuilder : public MaterialBuilder {
protected:
    // A new material with the defaults under that name in the material loader's table.
    scenegraph::SGMaterial* makeMaterial(const std::string& name) override;
    // The texture loader's "./images/<base>.<extension>".
    unsigned loadTexture(bool sourceHasAlpha, bool storeAlpha, const std::string& base,
                         const std::string& extension) override;
    // The shader loader's program of these sources, given to the material with its uniform locations
    // (a program that does not compile or link ends the game).
    void applyProgram(scenegraph::SGMaterial& material, const std::string& vertex, const std::string& fragment,
                      const std::string& geometry) override;
};

} // namespace vex::loader
