#include "physics/SGCollisionModel.h"

#include "base/Log.h"
#include "scenegraph/SGModel.h"

namespace vex::scenegraph {

SGCollisionModel::SGCollisionModel(SGMesh* mesh, int kindCode)
    : SGMesh(mesh->getModel()), CollisionBody(kindCode, mesh->getModel()->geometry) {
    local = mesh->localMatrix();
    parent = *mesh->getParentTransformation();
    world = *mesh->getWorldTransformation();
}

SGCollisionModel::~SGCollisionModel() = default;

void SGCollisionModel::init() {
    SGModel* model = getModel();
    model->prepare();
    model->upload();
    model->setModelMatrix(getWorldTransformation());
    makePhysics(local, parent);
}

void SGCollisionModel::setTransformation(glm::mat4 matrix) {
    if (!isDisabled()) SGMesh::setTransformation(matrix);
}

void SGCollisionModel::setParentTransformation(glm::mat4 matrix) {
    if (!isDisabled()) SGMesh::setParentTransformation(matrix);
}

void SGCollisionModel::preMultiply(glm::mat4 matrix) {
    if (!isDisabled()) SGMesh::preMultiply(matrix);
}

void SGCollisionModel::postMultiply(glm::mat4 matrix) {
    if (!isDisabled()) local = local * matrix;
}

void SGCollisionModel::update(float) {
    if (isDisabled()) return;
    fall();
    if (followsPose()) world = poseWorld(local);
}

void SGCollisionModel::draw(int pass) {
    if (!isDisabled()) SGMesh::draw(pass);
}

void SGCollisionModel::drawGeometry() {
    if (!isDisabled()) SGMesh::drawGeometry();
}

void SGCollisionModel::printType() { logDebug("SG_CollisionModel\n"); }

} // namespace vex::scenegraph
