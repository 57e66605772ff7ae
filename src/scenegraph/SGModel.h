// One OBJ file as drawn: its geometry, as the model builder makes it, and one sub-model per part that
// draws it. Loaded once by the model loader, which owns it, and shared by every mesh that names it;
// each mesh sets its own world matrix before drawing.
#pragma once

#include "scenegraph/DrawContext.h"
#include "scenegraph/ModelGeometry.h"

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

namespace vex::scenegraph {

class SGSubModel;
class SubModelGeometry;

class SGModel {
public:
    SGModel();
    ~SGModel();
    SGModel(const SGModel&) = delete;
    SGModel& operator=(const SGModel&) = delete;

    // The sub-model that draws part, which must be a part of this model's geometry.
    SGSubModel& subModelOf(const SubModelGeometry& part);

    void prepare();
    void upload();
    void setModelMatrix(const glm::mat4* matrix);
    // Skips sub-models outside the camera's view when the context culls.
    void draw(const DrawContext& context);
    // Hands the sub-models to the context's shadow casters when it gathers them, else draws them.
    void drawGeometry(const DrawContext& context);
    // The winding stays as stored: the scene marks such models "front".
    void markFront();
    void cleanup();

    const std::vector<SGSubModel*>& subModels() const { return parts; }

    // Geometry for the physics (see ModelGeometry): counts over all parts, new arrays the caller frees
    // with delete[], and the box of the parts in world space.
    int vertexCount() const { return geometry.vertexCount(); }
    int triangleCount() const { return geometry.triangleCount(); }
    float* worldVertices() const { return geometry.worldVertices(); }
    uint32_t* triangleIndices() const { return geometry.triangleIndices(); }
    std::array<float, 6> worldBox() const { return geometry.worldBox(); }

    // What the model builder fills; every part it adds gets its sub-model here.
    ModelGeometry geometry;

private:
    void addSubModel(SubModelGeometry& part);

    std::vector<SGSubModel*> parts; // parts[i] draws geometry.subModels()[i]
};

} // namespace vex::scenegraph
