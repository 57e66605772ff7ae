// The scene-graph node that places a model in the level and draws it in the three passes of a frame.
// The model belongs to the model loader; the mesh never deletes it.
#pragma once

#include "scenegraph/SGObject.h"

namespace vex::scenegraph {

class SGModel;

class SGMesh : public SGObject {
public:
    explicit SGMesh(SGModel* model);

    // Prepares and uploads the model (once for all its meshes).
    void init() override;
    void draw(const DrawContext& context) override;
    void drawGeometry(const DrawContext& context) override;
    void printType() override;

    SGModel* getModel() const { return model; }

private:
    SGModel* model;
};

} // namespace vex::scenegraph
