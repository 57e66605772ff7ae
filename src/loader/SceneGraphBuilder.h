// Builds the level's scene graph for the scene parser: loads models, shaders and sounds and makes the
// nodes, the camera's content, the creature's and the sky's nodes.
#pragma once

#include "loader/LevelNodeBuilder.h"

namespace vex::scenegraph { class SGCamera; }

namespace vex::loader {

class SceneGraphBuilder : public LevelNodeBuilder {
public:
    // cameraSlot receives the camera once the whole file has been accepted.
    explicit SceneGraphBuilder(scenegraph::SGCamera*& cameraSlot);

    void sound(const std::string& base, const std::string& extension, const std::string& name) override;
    scenegraph::SGObject* mesh(const std::string& model, bool front) override;
    scenegraph::SGObject* collision(int kind, scenegraph::SGObject* mesh, std::optional<float> size) override;
    scenegraph::SGObject* light(const LightDecl& light) override;
    void camera(const glm::mat4* projection, const glm::mat4* view, scenegraph::SGObject* content) override;
    void skybox(const std::vector<scenegraph::SGObject*>& nodes) override;
    void finish() override;

private:
    scenegraph::SGCamera*& cameraSlot;
    scenegraph::SGCamera* builtCamera = nullptr;
};

} // namespace vex::loader
