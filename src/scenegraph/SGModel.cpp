#include "scenegraph/SGModel.h"

#include "base/GameState.h"
#include "base/Log.h"
#include "scenegraph/SGSubModel.h"
#include "scenegraph/ShadowPass.h"

#include <glm/vec4.hpp>

#include <limits>

namespace vex::scenegraph {
namespace {

glm::vec3 transformPoint(const glm::mat4& matrix, const glm::vec3& point) { return glm::vec3(matrix * glm::vec4(point, 1.0f)); }

} // namespace

SGModel::SGModel() { logInfo("Create model\n"); }

SGModel::~SGModel() {
    logInfo("Delete model\n");
    for (SGSubModel* subModel : parts) {
        logInfo("SubModel cleanup\n");
        subModel->deleteBuffers();
        delete subModel;
    }
    parts.clear();
}

SGSubModel* SGModel::addSubModel(SGSubModel* subModel) {
    parts.push_back(subModel);
    current = subModel;
    return subModel;
}

SGSubModel& SGModel::currentSubModel() {
    if (!current) {
        addSubModel(new SGSubModel());
        materialAssigned = false;
    }
    return *current;
}

SGSubModel& SGModel::subModelForMaterialSwitch() {
    if (materialAssigned) {
        SGSubModel* copy = addSubModel(new SGSubModel(*current));
        copy->corners.clear();
    }
    SGSubModel& subModel = currentSubModel();
    materialAssigned = true;
    return subModel;
}

void SGModel::prepare() {
    for (SGSubModel* subModel : parts) subModel->prepare();
}

void SGModel::upload() {
    for (SGSubModel* subModel : parts) subModel->upload();
}

void SGModel::setModelMatrix(const glm::mat4* matrix) {
    for (SGSubModel* subModel : parts) subModel->modelMatrix = matrix;
}

void SGModel::draw(int pass) {
    const bool culling = GameState::frustumCulling;
    for (SGSubModel* subModel : parts) {
        if (culling && !subModel->inView(*subModel->modelMatrix)) continue;
        subModel->draw(pass);
    }
}

void SGModel::drawGeometry() {
    ShadowPass* pass = ShadowPass::collecting();
    for (SGSubModel* subModel : parts) {
        if (pass) pass->add(*subModel);
        else subModel->drawGeometry();
    }
}

void SGModel::markFront() {
    for (SGSubModel* subModel : parts) subModel->frontSign = -1;
}

void SGModel::cleanup() {
    logInfo("Model cleanup\n");
    for (SGSubModel* subModel : parts) {
        logInfo("SubModel cleanup\n");
        subModel->deleteBuffers();
    }
}

int SGModel::vertexCount() const {
    int count = 0;
    for (const SGSubModel* subModel : parts) count += static_cast<int>(subModel->vertices.size());
    return count;
}

int SGModel::triangleCount() const {
    int count = 0;
    for (const SGSubModel* subModel : parts) count += static_cast<int>(subModel->indices.size() / 3);
    return count;
}

float* SGModel::worldVertices() const {
    float* out = new float[3 * static_cast<size_t>(vertexCount())];
    float* next = out;
    for (const SGSubModel* subModel : parts) {
        for (const glm::vec3& vertex : subModel->vertices) {
            glm::vec3 world = transformPoint(*subModel->modelMatrix, vertex);
            *next++ = world.x;
            *next++ = world.y;
            *next++ = world.z;
        }
    }
    return out;
}

uint32_t* SGModel::triangleIndices() const {
    size_t total = 0;
    for (const SGSubModel* subModel : parts) total += subModel->indices.size();
    uint32_t* out = new uint32_t[total];
    uint32_t* next = out;
    uint32_t base = 0;
    for (const SGSubModel* subModel : parts) {
        for (uint32_t index : subModel->indices) *next++ = index + base;
        base += static_cast<uint32_t>(subModel->vertices.size());
    }
    return out;
}

std::array<float, 6> SGModel::worldBox() const {
    constexpr float kMax = std::numeric_limits<float>::max();
    glm::vec3 low(kMax), high(-kMax);
    // All eight corners of each part's box: under a turning matrix the two extreme corners alone
    // can swap places, and the box of an upright creature or a turned meal would come out wrong.
    for (const SGSubModel* subModel : parts) {
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec3 point((corner & 1) ? subModel->boxMax.x : subModel->boxMin.x,
                            (corner & 2) ? subModel->boxMax.y : subModel->boxMin.y,
                            (corner & 4) ? subModel->boxMax.z : subModel->boxMin.z);
            glm::vec3 world = transformPoint(*subModel->modelMatrix, point);
            low = glm::min(low, world);
            high = glm::max(high, world);
        }
    }
    return {low.x, low.y, low.z, high.x, high.y, high.z};
}

} // namespace vex::scenegraph
