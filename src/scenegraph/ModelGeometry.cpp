#include "scenegraph/ModelGeometry.h"

#include "scenegraph/SubModelGeometry.h"

#include <glm/vec4.hpp>

#include <limits>
#include <utility>

namespace vex::scenegraph {
namespace {

glm::vec3 transformPoint(const glm::mat4& matrix, const glm::vec3& point) { return glm::vec3(matrix * glm::vec4(point, 1.0f)); }

} // namespace

ModelGeometry::ModelGeometry(std::function<void(SubModelGeometry&)> listener) : partAdded(std::move(listener)) {}

ModelGeometry::~ModelGeometry() {
    for (SubModelGeometry* part : parts) delete part;
}

SubModelGeometry& ModelGeometry::addSubModel(SubModelGeometry* part) {
    parts.push_back(part);
    current = part;
    if (partAdded) partAdded(*part);
    return *part;
}

SubModelGeometry& ModelGeometry::currentSubModel() {
    if (!current) {
        addSubModel(new SubModelGeometry());
        materialAssigned = false;
    }
    return *current;
}

SubModelGeometry& ModelGeometry::subModelForMaterialSwitch() {
    if (materialAssigned) {
        auto* copy = new SubModelGeometry(*current);
        copy->corners.clear();
        addSubModel(copy);
    }
    SubModelGeometry& part = currentSubModel();
    materialAssigned = true;
    return part;
}

void ModelGeometry::prepare() {
    for (SubModelGeometry* part : parts) part->prepare();
}

void ModelGeometry::setModelMatrix(const glm::mat4* matrix) {
    for (SubModelGeometry* part : parts) part->modelMatrix = matrix;
}

void ModelGeometry::markFront() {
    for (SubModelGeometry* part : parts) part->frontSign = -1;
}

int ModelGeometry::vertexCount() const {
    int count = 0;
    for (const SubModelGeometry* part : parts) count += static_cast<int>(part->vertices.size());
    return count;
}

int ModelGeometry::triangleCount() const {
    int count = 0;
    for (const SubModelGeometry* part : parts) count += static_cast<int>(part->indices.size() / 3);
    return count;
}

float* ModelGeometry::worldVertices() const {
    float* out = new float[3 * static_cast<size_t>(vertexCount())];
    float* next = out;
    for (const SubModelGeometry* part : parts) {
        for (const glm::vec3& vertex : part->vertices) {
            glm::vec3 world = transformPoint(*part->modelMatrix, vertex);
            *next++ = world.x;
            *next++ = world.y;
            *next++ = world.z;
        }
    }
    return out;
}

uint32_t* ModelGeometry::triangleIndices() const {
    size_t total = 0;
    for (const SubModelGeometry* part : parts) total += part->indices.size();
    uint32_t* out = new uint32_t[total];
    uint32_t* next = out;
    uint32_t base = 0;
    for (const SubModelGeometry* part : parts) {
        for (uint32_t index : part->indices) *next++ = index + base;
        base += static_cast<uint32_t>(part->vertices.size());
    }
    return out;
}

std::array<float, 6> ModelGeometry::worldBox() const {
    constexpr float kMax = std::numeric_limits<float>::max();
    glm::vec3 low(kMax), high(-kMax);
    // All eight corners of each part's box: under a turning matrix the two extreme corners alone
    // can swap places, and the box of an upright creature or a turned meal would come out wrong.
    for (const SubModelGeometry* part : parts) {
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec3 point((corner & 1) ? part->boxMax.x : part->boxMin.x,
                            (corner & 2) ? part->boxMax.y : part->boxMin.y,
                            (corner & 4) ? part->boxMax.z : part->boxMin.z);
            glm::vec3 world = transformPoint(*part->modelMatrix, point);
            low = glm::min(low, world);
            high = glm::max(high, world);
        }
    }
    return {low.x, low.y, low.z, high.x, high.y, high.z};
}

} // namespace vex::scenegraph
