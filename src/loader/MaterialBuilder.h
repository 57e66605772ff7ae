// Fills the game's materials from what an MTL library says: each "newmtl" makes a material in the
// material loader's table, textures and shader programs come from the texture and shader loaders.
#pragma once

#include "loader/MaterialSink.h"

namespace vex::scenegraph {
class SGMaterial;
}

namespace vex::loader {

class MaterialBuilder : public MaterialSink {
public:
    void newMaterial(const std::string& name) override;
    void colour(Colour which, const glm::vec3& rgb) override;
    void value(Value which, float number) override;
    void illum(int model) override;
    // A later map of the same kind replaces the earlier.
    void map(Map which, bool sourceHasAlpha, bool storeAlpha, const std::string& base,
             const std::string& extension) override;
    void shader(const std::string& vertex, const std::string& fragment, const std::string& geometry) override;

protected:
    // A new material with the defaults under that name in the material loader's table.
    virtual scenegraph::SGMaterial* makeMaterial(const std::string& name);
    // The texture loader's "./images/<base>.<extension>".
    virtual unsigned loadTexture(bool sourceHasAlpha, bool storeAlpha, const std::string& base,
                                 const std::string& extension);
    // The shader loader's program of these sources, given to the material with its uniform locations
    // (a program that does not compile or link ends the game).
    virtual void applyProgram(scenegraph::SGMaterial& material, const std::string& vertex, const std::string& fragment,
                              const std::string& geometry);

private:
    scenegraph::SGMaterial* current = nullptr;
};

} // namespace vex::loader
