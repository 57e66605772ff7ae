#include "sim/SimLevelBuilder.h"

#include "scenegraph/ModelGeometry.h"
#include "scenegraph/SGCamera.h"
#include "sim/GeometryLibrary.h"
#include "sim/SimulatedBody.h"

#include <algorithm>

namespace vex::sim {

using namespace scenegraph;

namespace {

// A mesh statement's node until a collision statement takes it: where it stands and what it shows.
class PlacedMesh : public SGObject {
public:
    PlacedMesh(ModelGeometry& shown, const std::string& name) : geometry(shown), model(name) {}
    ModelGeometry& geometry;
    std::string model;
};

} // namespace

SimLevelBuilder::SimLevelBuilder(GeometryLibrary& geometries) : library(geometries) {}

void SimLevelBuilder::sound(const std::string&, const std::string&, const std::string&) {}

SGObject* SimLevelBuilder::mesh(const std::string& model, bool front) {
    ModelGeometry& geometry = library.load(model);
    if (front) geometry.markFront();
    return new PlacedMesh(geometry, model);
}

SGObject* SimLevelBuilder::collision(int kind, SGObject* mesh, std::optional<float> size) {
    auto* placed = static_cast<PlacedMesh*>(mesh);
    auto* body = new SimulatedBody(*placed, kind, placed->geometry, placed->model);
    if (size) body->setSize(*size);
    delete mesh;
    made.push_back(body);
    return body;
}

// Lights only shade: they contribute no node, as an npc.
SGObject* SimLevelBuilder::light(const loader::LightDecl&) { return nullptr; }

void SimLevelBuilder::camera(const glm::mat4* projection, const glm::mat4* view, SGObject* content) {
    SGCamera& camera = SGCamera::instance();
    if (projection && view) {
        camera.setProjection(*projection);
        camera.setView(*view);
    }
    camera.setChild(content);
}

void SimLevelBuilder::skybox(const std::vector<SGObject*>& nodes) {
    for (SGObject* node : nodes) discard(node);
}

void SimLevelBuilder::discard(SGObject* node) {
    made.erase(std::remove(made.begin(), made.end(), node), made.end());
    LevelNodeBuilder::discard(node);
}

void SimLevelBuilder::finish() { complete = true; }

} // namespace vex::sim
