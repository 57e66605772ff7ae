// Builds the game's model from an OBJ file: the geometry as ModelBuilder makes it, the libraries read
// through the material loader, and each material switch given to the sub-model that draws the part.
#pragma once

#include "loader/ModelBuilder.h"

namespace vex::scenegraph {
class SGModel;
}

namespace vex::loader {

class GameModelBuilder : public ModelBuilder {
public:
    explicit GameModelBuilder(scenegraph::SGModel& model);

    // Reads "./models/<name>.mtl" through the material loader.
    void materialLibrary(const std::string& name) override;

protected:
    // The part's sub-model takes the material loader's material of that name and its program's attribute
    // locations. An unknown material or one without a program ends the game (13).
    void applyMaterial(scenegraph::SubModelGeometry& part, const std::string& name) override;

private:
    scenegraph::SGModel& model;
};

} // namespace vex::loader
