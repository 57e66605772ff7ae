#include "loader/SceneGraphBuilder.h"

#include "loader/MaterialLoader.h"
#include "loader/ModelLoader.h"
#include "physics/SGCollisionModel.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGDirectionalLight.h"
#include "scenegraph/SGMesh.h"
#include "scenegraph/SGModel.h"
#include "scenegraph/SGSkybox.h"
#include "scenegraph/ShaderLoader.h"
#include "sound/SoundManager.h"

#include <glm/vec3.hpp>

namespace vex::loader {

using namespace scenegraph;

SceneGraphBuilder::SceneGraphBuilder(SGCamera*& cameraSlot) : cameraSlot(cameraSlot) {}

void SceneGraphBuilder::sound(const std::string& base, const std::string& extension, const std::string& name) {
    sound::SoundManager::instance().loadSound(name, base + "." + extension);
}

SGObject* SceneGraphBuilder::mesh(const std::string& model, bool front) {
    SGModel* loaded = ModelLoader::instance().load(model);
    if (front) loaded->markFront();
    return new SGMesh(loaded);
}

SGObject* SceneGraphBuilder::collision(int kind, SGObject* mesh, std::optional<float> size) {
    auto* body = new SGCollisionModel(static_cast<SGMesh*>(mesh), kind);
    if (size) body->setSize(*size);
    // The collision model took the mesh's model and matrices; the plain mesh node is not used again.
    delete mesh;
    return body;
}

SGObject* SceneGraphBuilder::light(const LightDecl& decl) {
    auto* made = new SGDirectionalLight();
    made->setPosition(decl.position.x, decl.position.y, decl.position.z);
    made->setColour(decl.colour.r, decl.colour.g, decl.colour.b, decl.colour.a);
    glm::dvec3 aim(decl.aimVector.x, decl.aimVector.y, decl.aimVector.z);
    if (decl.aim == LightDecl::Aim::Direction) made->setDirection(aim);
    else if (decl.aim == LightDecl::Aim::Target) made->setTarget(aim);
    for (const ShaderSpec& spec : decl.programs)
        made->addProgram(ShaderLoader::instance().getProgram(spec.vertex, spec.fragment, spec.geometry));
    return made;
}

void SceneGraphBuilder::camera(const glm::mat4* projection, const glm::mat4* view, SGObject* content) {
    SGCamera& camera = SGCamera::instance();
    if (projection && view) {
        camera.setProjection(*projection);
        camera.setView(*view);
    }
    std::vector<unsigned> programs;
    MaterialLoader::instance().collectPrograms(programs);
    for (unsigned program : programs) camera.registerProgram(program);
    camera.setChild(content);
    builtCamera = &camera;
}

void SceneGraphBuilder::skybox(const std::vector<SGObject*>& nodes) {
    for (SGObject* node : nodes) SGSkybox::instance().addChild(node);
}

void SceneGraphBuilder::finish() { cameraSlot = builtCamera; }

} // namespace vex::loader
