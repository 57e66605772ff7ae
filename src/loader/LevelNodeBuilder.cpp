#include "loader/LevelNodeBuilder.h"

#include "physics/SGActor.h"
#include "physics/SGEatable.h"
#include "scenegraph/SGGroup.h"

namespace vex::loader {

using namespace scenegraph;

SGObject* LevelNodeBuilder::group(const std::vector<SGObject*>& children) {
    auto* made = new SGGroup();
    for (SGObject* child : children) made->addChild(child);
    return made;
}

SGObject* LevelNodeBuilder::eatable(std::optional<float> value, const std::vector<SGObject*>& children) {
    auto* made = new SGEatable();
    for (SGObject* child : children) made->addChild(child);
    if (value) made->setValue(*value);
    return made;
}

void LevelNodeBuilder::actor(const std::vector<SGObject*>& nodes) {
    for (SGObject* node : nodes) SGActor::instance().addChild(node);
}

void LevelNodeBuilder::transform(SGObject* node, const glm::mat4& placement) { node->setTransformation(placement); }

void LevelNodeBuilder::discard(SGObject* node) {
    node->cleanup();
    delete node;
}

} // namespace vex::loader
