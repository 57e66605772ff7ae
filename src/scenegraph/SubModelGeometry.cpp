#include "scenegraph/SubModelGeometry.h"

#include "base/Log.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <numeric>
#include <limits>

namespace vex::scenegraph {
namespace {

constexpr float kFloatMax = std::numeric_limits<float>::max();

} // namespace

// Corners that lack a normal or texture vertex while others of the part have one would leave the
// flattened lists unequal and the attributes misaligned: they get their triangle's face normal (facing
// the side that is drawn as front) and the texture vertex (0, 0).
void SubModelGeometry::fillMissingAttributes() {
    bool anyNormal = false, anyTexture = false, anyMissing = false;
    for (const FaceCorner& corner : corners) {
        anyNormal |= corner.normal != 0;
        anyTexture |= corner.textureVertex != 0;
        anyMissing |= corner.normal == 0 || corner.textureVertex == 0;
    }
    if (!anyMissing || (!anyNormal && !anyTexture)) return;
    int32_t origin = 0;
    for (size_t first = 0; first + 2 < corners.size(); first += 3) {
        FaceCorner* triangle = &corners[first];
        if (anyTexture) {
            for (int i = 0; i < 3; ++i) {
                if (triangle[i].textureVertex != 0) continue;
                if (origin == 0) {
                    textureVertices.emplace_back(0.0f, 0.0f);
                    origin = static_cast<int32_t>(textureVertices.size());
                }
                triangle[i].textureVertex = origin;
            }
        }
        if (!anyNormal || (triangle[0].normal != 0 && triangle[1].normal != 0 && triangle[2].normal != 0)) continue;
        // The stored order is reversed by the winding rule below unless the model is marked front.
        glm::vec3 a = vertices[triangle[0].vertex - 1], b = vertices[triangle[1].vertex - 1],
                  c = vertices[triangle[2].vertex - 1];
        glm::vec3 faceNormal = glm::cross(b - a, c - a) * static_cast<float>(-frontSign);
        float length = glm::length(faceNormal);
        normals.push_back(length > 0.0f ? faceNormal / length : glm::vec3(0.0f, 0.0f, 1.0f));
        for (int i = 0; i < 3; ++i)
            if (triangle[i].normal == 0) triangle[i].normal = static_cast<int32_t>(normals.size());
    }
}

void SubModelGeometry::prepare() {
    if (corners.empty()) return;
    fillMissingAttributes();
    for (size_t first = 0; first + 2 < corners.size(); first += 3) {
        FaceCorner* triangle = &corners[first];
        if (triangle[0].normal == 0 || triangle[1].normal == 0 || triangle[2].normal == 0) continue;
        glm::vec3 sum = normals[triangle[0].normal - 1] + normals[triangle[1].normal - 1] + normals[triangle[2].normal - 1];
        if (static_cast<float>(frontSign) * glm::length(sum) > 0.0f) std::swap(triangle[1], triangle[2]);
    }
    boxMin = glm::vec3(kFloatMax);
    boxMax = glm::vec3(-kFloatMax);
    std::vector<glm::vec3> cornerVertices, cornerNormals;
    std::vector<glm::vec2> cornerTextureVertices;
    cornerVertices.reserve(corners.size());
    for (const FaceCorner& corner : corners) {
        const glm::vec3& vertex = vertices[corner.vertex - 1];
        cornerVertices.push_back(vertex);
        boxMin = glm::min(boxMin, vertex);
        boxMax = glm::max(boxMax, vertex);
        if (corner.textureVertex != 0) cornerTextureVertices.push_back(textureVertices[corner.textureVertex - 1]);
        if (corner.normal != 0) cornerNormals.push_back(normals[corner.normal - 1]);
    }
    vertices = std::move(cornerVertices);
    normals = std::move(cornerNormals);
    if (!normals.empty()) {
        normalMin = glm::vec3(kFloatMax);
        normalMax = glm::vec3(-kFloatMax);
        for (const glm::vec3& normal : normals) {
            normalMin = glm::min(normalMin, normal);
            normalMax = glm::max(normalMax, normal);
        }
    }
    textureVertices = std::move(cornerTextureVertices);
    // Every corner is a vertex of its own: the triangles are the vertices in order.
    indices.resize(vertices.size());
    std::iota(indices.begin(), indices.end(), 0u);
    logInfo("%d vertices.\n", static_cast<int>(vertices.size()));
    logInfo("%d texvertices.\n", static_cast<int>(textureVertices.size()));
    logInfo("%d normals.\n", static_cast<int>(normals.size()));
    corners.clear();
    corners.shrink_to_fit();
}

bool SubModelGeometry::mayFace(const glm::vec3& direction) const {
    // The largest n . direction over the box of the normals bounds it over the normals themselves.
    float most = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
        most += std::max(normalMin[axis] * direction[axis], normalMax[axis] * direction[axis]);
    return most > 0.0f;
}

} // namespace vex::scenegraph
