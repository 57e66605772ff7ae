#include "loader/ModelBuilder.h"

#include "scenegraph/ModelGeometry.h"
#include "scenegraph/SubModelGeometry.h"

namespace vex::loader {

ModelBuilder::ModelBuilder(scenegraph::ModelGeometry& target) : model(target) {}

void ModelBuilder::vertex(const glm::vec3& position) { model.currentSubModel().vertices.push_back(position); }

void ModelBuilder::textureVertex(const glm::vec2& uv) { model.currentSubModel().textureVertices.push_back(uv); }

void ModelBuilder::normal(const glm::vec3& direction) { model.currentSubModel().normals.push_back(direction); }

void ModelBuilder::triangle(const FaceCorner& a, const FaceCorner& b, const FaceCorner& c) {
    auto& corners = model.currentSubModel().corners;
    corners.insert(corners.end(), {a, b, c});
}

void ModelBuilder::useMaterial(const std::string& name) { applyMaterial(model.subModelForMaterialSwitch(), name); }

void ModelBuilder::group() { model.currentSubModel(); }

} // namespace vex::loader
