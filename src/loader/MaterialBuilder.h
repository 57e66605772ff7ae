// Fills materials from what an MTL library says: each "newmtl" makes a material, the statements after it
// set its fields. Needs no GL; where the materials, textures and programs come from is the deriving
// class's (GameMaterialBuilder for the game).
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
    // A new material with the defaults under that name, the current one from here on.
    virtual scenegraph::SGMaterial* makeMaterial(const std::string& name) = 0;
    // The texture of "./images/<base>.<extension>".
    virtual unsigned loadTexture(bool sourceHasAlpha, bool storeAlpha, const std::string& base,
                                 const std::string& extension) = 0;
    // The program of these sources, given to the material.
    virtual void applyProgram(scenegraph::SGMaterial& material, const std::string& vertex, const std::string& fragment,
                              const std::string& geometry) = 0;

private:
    scenegraph::SGMaterial* current = nullptr;
};

} // namespace vex::loader
