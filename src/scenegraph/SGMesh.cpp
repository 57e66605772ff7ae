#include "scenegraph/SGMesh.h"

#include "base/Log.h"
#include "scenegraph/SGModel.h"

namespace vex::scenegraph {

SGMesh::SGMesh(SGModel* meshModel) : model(meshModel) { logInfo("Mesh created\n"); }

void SGMesh::init() {
    model->prepare();
    model->upload();
    model->setModelMatrix(getWorldTransformation());
}

void SGMesh::draw(const DrawContext& context) {
    model->setModelMatrix(getWorldTransformation());
    model->draw(context);
}

void SGMesh::drawGeometry(const DrawContext& context) {
    model->setModelMatrix(getWorldTransformation());
    model->drawGeometry(context);
}

void SGMesh::printType() { logDebug("SG_Mesh\n"); }

} // namespace vex::scenegraph
