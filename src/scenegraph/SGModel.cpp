#include "scenegraph/SGModel.h"

#include "base/Log.h"
#include "scenegraph/SGSubModel.h"
#include "scenegraph/ShadowPass.h"
#include "scenegraph/SubModelGeometry.h"

#include <stdexcept>

namespace vex::scenegraph {

SGModel::SGModel() : geometry([this](SubModelGeometry& part) { addSubModel(part); }) { logInfo("Create model\n"); }

SGModel::~SGModel() {
    logInfo("Delete model\n");
    for (SGSubModel* subModel : parts) {
        logInfo("SubModel cleanup\n");
        subModel->deleteBuffers();
        delete subModel;
    }
    parts.clear();
}

// A later part is the copy of the one before it made at a material switch, and so is its drawing.
void SGModel::addSubModel(SubModelGeometry& part) {
    parts.push_back(parts.empty() ? new SGSubModel(part) : new SGSubModel(*parts.back(), part));
}

SGSubModel& SGModel::subModelOf(const SubModelGeometry& part) {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if (&(*it)->geometry == &part) return **it;
    throw std::invalid_argument("SGModel::subModelOf: a part of another model");
}

void SGModel::prepare() {
    for (SGSubModel* subModel : parts) subModel->prepare();
}

void SGModel::upload() {
    for (SGSubModel* subModel : parts) subModel->upload();
}

void SGModel::setModelMatrix(const glm::mat4* matrix) { geometry.setModelMatrix(matrix); }

void SGModel::draw(const DrawContext& context) {
    for (SGSubModel* subModel : parts) {
        if (context.options.frustumCulling && !subModel->inView(*subModel->geometry.modelMatrix)) continue;
        subModel->draw(context);
    }
}

void SGModel::drawGeometry(const DrawContext& context) {
    for (SGSubModel* subModel : parts) {
        if (context.shadowCasters) context.shadowCasters->add(*subModel, context.movingCasters);
        else subModel->drawGeometry(context);
    }
}

void SGModel::markFront() { geometry.markFront(); }

void SGModel::cleanup() {
    logInfo("Model cleanup\n");
    for (SGSubModel* subModel : parts) {
        logInfo("SubModel cleanup\n");
        subModel->deleteBuffers();
    }
}

} // namespace vex::scenegraph
