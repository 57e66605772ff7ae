// Builds a level for play without a window, for the scene parser: the same nodes as the game (groups,
// eatables, the creature's SGActor, the camera's tree, as LevelNodeBuilder makes them) with SimulatedBody
// in place of the drawn collision models, geometry from a GeometryLibrary, and no lights, sky, sounds or
// programs.
#pragma once

#include "loader/LevelNodeBuilder.h"

#include <vector>

namespace vex::sim {

class GeometryLibrary;
class SimulatedBody;

class SimLevelBuilder : public loader::LevelNodeBuilder {
public:
    explicit SimLevelBuilder(GeometryLibrary& library);

    void sound(const std::string& base, const std::string& extension, const std::string& name) override;
    scenegraph::SGObject* mesh(const std::string& model, bool front) override;
    scenegraph::SGObject* collision(int kind, scenegraph::SGObject* mesh, std::optional<float> size) override;
    scenegraph::SGObject* light(const loader::LightDecl& light) override;
    void camera(const glm::mat4* projection, const glm::mat4* view, scenegraph::SGObject* content) override;
    void skybox(const std::vector<scenegraph::SGObject*>& nodes) override;
    void discard(scenegraph::SGObject* node) override;
    void finish() override;

    // Whether the whole file was accepted.
    bool finished() const { return complete; }
    // Every collision model made, in file order (the creature's last).
    const std::vector<SimulatedBody*>& bodies() const { return made; }

private:
    GeometryLibrary& library;
    std::vector<SimulatedBody*> made;
    bool complete = false;
};

} // namespace vex::sim
