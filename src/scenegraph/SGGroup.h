// A node that owns an ordered list of children and forwards every operation to them.
#pragma once

#include "scenegraph/SGObject.h"

#include <vector>

namespace vex::scenegraph {

class SGGroup : public SGObject {
public:
    SGGroup();
    // Releases the list only: children are deleted by cleanup.
    ~SGGroup() override;

    void init() override;
    void updateTransformation() override;
    void update(float seconds) override;
    void draw(const DrawContext& context) override;
    void drawGeometry(const DrawContext& context) override;
    // Cleans up and deletes every child; afterwards only destruction is allowed.
    void cleanup() override;
    void printType() override;

    void addChild(SGObject* child) { children.push_back(child); }
    const std::vector<SGObject*>& getChildren() const { return children; }

protected:
    std::vector<SGObject*> children;
};

} // namespace vex::scenegraph
