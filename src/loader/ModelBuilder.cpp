#include "loader/ModelBuilder.h"

#include "base/Log.h"
#include "loader/MaterialLoader.h"
#include "scenegraph/SGModel.h"
#include "scenegraph/SGSubModel.h"

namespace vex::loader {

ModelBuilder::ModelBuilder(scenegraph::SGModel& target) : model(target) {}

void ModelBuilder::vertex(const glm::vec3& position) { model.currentSubModel().vertices.push_back(position); }

void ModelBuilder::textureVertex(const glm::vec2& uv) { model.currentSubModel().textureVertices.push_back(uv); }

void ModelBuilder::normal(const glm::vec3& direction) { model.currentSubModel().normals.push_back(direction); }

void ModelBuilder::triangle(const FaceCorner& a, const FaceCorner& b, const FaceCorner& c) {
    auto& corners = model.currentSubModel().corners;
    corners.insert(corners.end(), {a, b, c});
}

void ModelBuilder::materialLibrary(const std::string& name) { MaterialLoader::instance().load(name); }

void ModelBuilder::useMaterial(const std::string& name) { applyMaterial(model.subModelForMaterialSwitch(), name); }

void ModelBuilder::applyMaterial(scenegraph::SGSubModel& subModel, const std::string& name) {
    scenegraph::SGMaterial* found = MaterialLoader::instance().getMaterial(name);
    if (!found) fatal(kExitLevelObject, LogLevel::Error, "usemtl names the unknown material '%s'\n", name.c_str());
    subModel.setMaterial(*found);
}

void ModelBuilder::group() { model.currentSubModel(); }

} // namespace vex::loader
