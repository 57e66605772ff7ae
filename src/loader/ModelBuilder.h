// Builds the game's model from what an OBJ file says: one sub-model per material run, each starting as
// a copy of the lists read so far, so the file's indices stay valid in every sub-model.
#pragma once

#include "loader/ObjSink.h"

namespace vex::scenegraph {
class SGModel;
class SGSubModel;
}

namespace vex::loader {

class ModelBuilder : public ObjSink {
public:
    explicit ModelBuilder(scenegraph::SGModel& model);

    void vertex(const glm::vec3& position) override;
    void textureVertex(const glm::vec2& uv) override;
    void normal(const glm::vec3& direction) override;
    void triangle(const FaceCorner& a, const FaceCorner& b, const FaceCorner& c) override;
    // Reads "./models/<name>.mtl" through the material loader.
    void materialLibrary(const std::string& name) override;
    // The sub-model takes the named material (see applyMaterial).
    void useMaterial(const std::string& name) override;
    void group() override;

protected:
    // The sub-model's material switch: it takes the material loader's material of that name and its
    // program's attribute locations. An unknown material or one without a program ends the game (13).
    virtual void applyMaterial(scenegraph::SGSubModel& subModel, const std::string& name);

private:
    scenegraph::SGModel& model;
};

} // namespace vex::loader
