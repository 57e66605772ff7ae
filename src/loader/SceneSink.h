// What a level file says, one call per construct in file order, as the scene parser hands it on: the
// sink makes the nodes, the parser only passes them between the calls. SceneGraphBuilder makes the
// game's scene graph; tests and fuzzers record the calls.
#pragma once

#include "base/CollisionKind.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vex::scenegraph { class SGObject; }

namespace vex::loader {

struct ShaderSpec {
    std::string vertex;
    std::string fragment;
    std::string geometry; // empty for the two-name form
};

struct LightDecl {
    enum class Aim { None, Direction, Target };
    bool point = false;     // plight: no aim
    glm::vec4 position{0.0f};
    glm::vec4 colour{0.0f};
    Aim aim = Aim::None;
    glm::vec4 aimVector{0.0f};
    std::vector<ShaderSpec> programs; // in registration order
};

class SceneSink {
public:
    virtual ~SceneSink() = default;

    virtual void sound(const std::string& base, const std::string& extension, const std::string& name) = 0;
    virtual scenegraph::SGObject* mesh(const std::string& model, bool front) = 0;
    // Takes the mesh node made by mesh(); size only for "ecollision mesh(x)(size)".
    virtual scenegraph::SGObject* collision(int kind, scenegraph::SGObject* mesh, std::optional<float> size) = 0;
    // The sink owns the nodes handed to these calls.
    virtual scenegraph::SGObject* group(const std::vector<scenegraph::SGObject*>& children) = 0;
    virtual scenegraph::SGObject* eatable(std::optional<float> value,
                                          const std::vector<scenegraph::SGObject*>& children) = 0;
    virtual scenegraph::SGObject* light(const LightDecl& light) = 0;
    // projection and view are both set or both null; content may be null (an npc).
    virtual void camera(const glm::mat4* projection, const glm::mat4* view, scenegraph::SGObject* content) = 0;
    virtual void actor(const std::vector<scenegraph::SGObject*>& nodes) = 0;
    virtual void skybox(const std::vector<scenegraph::SGObject*>& nodes) = 0;
    // "tf": replaces the node's local matrix.
    virtual void transform(scenegraph::SGObject* node, const glm::mat4& placement) = 0;
    // A node made by this sink that the parser cannot hand on, because the text stopped at an error.
    virtual void discard(scenegraph::SGObject* node) = 0;
    // The whole file was accepted.
    virtual void finish() = 0;
};

} // namespace vex::loader
