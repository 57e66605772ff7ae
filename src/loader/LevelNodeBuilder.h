// What every builder of a level makes alike, drawn or not: groups, eatable groups, the creature's nodes,
// placements, and the clean-up of a node the parser gives back. SceneGraphBuilder (the game) and the
// level simulator's builder make the rest, each its own way.
#pragma once

#include "loader/SceneSink.h"

namespace vex::loader {

class LevelNodeBuilder : public SceneSink {
public:
    scenegraph::SGObject* group(const std::vector<scenegraph::SGObject*>& children) override;
    scenegraph::SGObject* eatable(std::optional<float> value,
                                  const std::vector<scenegraph::SGObject*>& children) override;
    void actor(const std::vector<scenegraph::SGObject*>& nodes) override;
    void transform(scenegraph::SGObject* node, const glm::mat4& placement) override;
    void discard(scenegraph::SGObject* node) override;
};

} // namespace vex::loader
