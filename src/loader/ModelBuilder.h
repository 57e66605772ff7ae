// Builds a model's geometry from what an OBJ file says: one part per material run, each starting as a
// copy of the lists read so far, so the file's indices stay valid in every part. Needs no GL; what
// "mtllib" and "usemtl" do is the deriving class's (GameModelBuilder for the game).
#pragma once

#include "loader/ObjSink.h"

namespace vex::scenegraph {
class ModelGeometry;
class SubModelGeometry;
}

namespace vex::loader {

class ModelBuilder : public ObjSink {
public:
    explicit ModelBuilder(scenegraph::ModelGeometry& model);

    void vertex(const glm::vec3& position) override;
    void textureVertex(const glm::vec2& uv) override;
    void normal(const glm::vec3& direction) override;
    void triangle(const FaceCorner& a, const FaceCorner& b, const FaceCorner& c) override;
    // The part for the switch takes the named material (see applyMaterial).
    void useMaterial(const std::string& name) override;
    void group() override;

protected:
    // The material switch of part, the model's current part from here on.
    virtual void applyMaterial(scenegraph::SubModelGeometry& part, const std::string& name) = 0;

private:
    scenegraph::ModelGeometry& model;
};

} // namespace vex::loader
