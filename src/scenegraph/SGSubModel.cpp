#include "scenegraph/SGSubModel.h"

#include "base/GameState.h"
#include "base/Log.h"
#include "platform/BindingCache.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGMaterial.h"
#include "scenegraph/SGPointLight.h"

#include <GL/glew.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <limits>

namespace vex::scenegraph {
namespace {

constexpr float kFloatMax = std::numeric_limits<float>::max();

const void* bufferOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

} // namespace

SGSubModel::~SGSubModel() { logInfo("Delete model\n"); }

void SGSubModel::setMaterial(SGMaterial& chosen) {
    material = &chosen;
    if (material->program == 0) fatal(kExitLevelObject, LogLevel::Error, "You forgot to specify a shader!\n");
    vertexAttribute = glGetAttribLocation(material->program, "vertex");
    normalAttribute = glGetAttribLocation(material->program, "normal");
    textureAttribute = glGetAttribLocation(material->program, "textureVertex");
}

// Corners that lack a normal or texture vertex while others of the sub-model have one would leave the
// flattened lists unequal and the attributes misaligned: they get their triangle's face normal (facing
// the side that is drawn as front) and the texture vertex (0, 0).
void SGSubModel::fillMissingAttributes() {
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

void SGSubModel::prepare() {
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
    logInfo("%d vertices.\n", static_cast<int>(vertices.size()));
    logInfo("%d texvertices.\n", static_cast<int>(textureVertices.size()));
    logInfo("%d normals.\n", static_cast<int>(normals.size()));
    corners.clear();
    corners.shrink_to_fit();
}

void SGSubModel::upload() {
    if (arrayBuffer != 0) return;
    platform::BindingCache& bindings = platform::BindingCache::instance();
    logInfo("Load into VBO...\n");
    logInfo("Generate buffer...\n");
    glGenBuffers(1, &arrayBuffer);
    glGenBuffers(1, &elementBuffer);
    logInfo("Create buffer...\n");
    bindings.bindArrayBuffer(arrayBuffer);
    bindings.bindElementBuffer(elementBuffer);
    const size_t vertexBytes = 12 * vertices.size(), normalBytes = 12 * normals.size(),
                 textureBytes = 8 * textureVertices.size();
    logInfo("Vertex buffer...\n");
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes + normalBytes + textureBytes), nullptr,
                 GL_STATIC_DRAW);
    logInfo("Load vertices...\n");
    if (!vertices.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices.data());
    logInfo("Load normals...\n");
    if (!normals.empty())
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vertexBytes), static_cast<GLsizeiptr>(normalBytes),
                        normals.data());
    logInfo("Load texture vertices...\n");
    if (!textureVertices.empty())
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vertexBytes + normalBytes),
                        static_cast<GLsizeiptr>(textureBytes), textureVertices.data());
    const int count = static_cast<int>(vertices.size());
    logInfo("Load %d faces... (with %d rest)\n", count / 3, count - 3 * (count / 3));
    indices.resize(vertices.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(4 * indices.size()), indices.data(), GL_STATIC_DRAW);
    logInfo("Load into VBO complete...\n");
}

// With buffers bound the pointers are offsets into the block layout; without, the lists in memory.
void SGSubModel::pointAttributes() {
    const bool fromBuffer = GameState::useVBO;
    const size_t vertexBytes = 12 * vertices.size(), normalBytes = 12 * normals.size();
    auto source = [fromBuffer](size_t offset, const void* memory) { return fromBuffer ? bufferOffset(offset) : memory; };
    if (vertexAttribute >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(vertexAttribute));
        glVertexAttribPointer(static_cast<GLuint>(vertexAttribute), 3, GL_FLOAT, GL_FALSE, 12, source(0, vertices.data()));
    }
    if (normalAttribute >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(normalAttribute));
        glVertexAttribPointer(static_cast<GLuint>(normalAttribute), 3, GL_FLOAT, GL_TRUE, 12,
                              source(vertexBytes, normals.data()));
    }
    if (textureAttribute >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(textureAttribute));
        glVertexAttribPointer(static_cast<GLuint>(textureAttribute), 2, GL_FLOAT, GL_FALSE, 8,
                              source(vertexBytes + normalBytes, textureVertices.data()));
    }
}

void SGSubModel::disableAttributes() {
    for (int attribute : {vertexAttribute, normalAttribute, textureAttribute})
        if (attribute >= 0) glDisableVertexAttribArray(static_cast<GLuint>(attribute));
}

void SGSubModel::draw(int pass) {
    platform::BindingCache& bindings = platform::BindingCache::instance();
    if (GameState::useVBO) {
        if (arrayBuffer != 0) {
            bindings.bindArrayBuffer(arrayBuffer);
            bindings.bindElementBuffer(elementBuffer);
        }
    } else {
        bindings.bindArrayBuffer(0);
        bindings.bindElementBuffer(0);
    }
    if (pass == 1 && material) material->bind();
    if (pass == 0) {
        bindings.useProgram(GameState::outlineProgram);
        if (GameState::outlineProgram != 0) {
            SGCamera::instance().bindMatrices(GameState::outlineProgram);
            SGPointLight::setLightUniformsAll(GameState::outlineProgram);
            SGPointLight::setLightTransformationAll(GameState::outlineProgram);
        }
    }
    pointAttributes();
    if (pass == 1 && material) {
        bindings.uniformMatrix4fv(material->program, material->modelLocation, glm::value_ptr(*modelMatrix));
        if (material->normalMatrixLocation >= 0) {
            glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(*modelMatrix)));
            bindings.uniformMatrix3fv(material->program, material->normalMatrixLocation, glm::value_ptr(normalMatrix));
        }
    }
    if (pass == 0) {
        if (depthModelLocation == -2) depthModelLocation = glGetUniformLocation(GameState::outlineProgram, "model");
        bindings.uniformMatrix4fv(GameState::outlineProgram, depthModelLocation, glm::value_ptr(*modelMatrix));
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size()), GL_UNSIGNED_INT,
                   GameState::useVBO ? nullptr : static_cast<const void*>(indices.data()));
    disableAttributes();
}

void SGSubModel::drawGeometry() {
    platform::BindingCache& bindings = platform::BindingCache::instance();
    if (arrayBuffer != 0) {
        bindings.bindArrayBuffer(arrayBuffer);
        bindings.bindElementBuffer(elementBuffer);
    }
    if (shadowModelLocation == -2) shadowModelLocation = glGetUniformLocation(GameState::shadowmapProgram, "model");
    if (vertexAttribute >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(vertexAttribute));
        glVertexAttribPointer(static_cast<GLuint>(vertexAttribute), 3, GL_FLOAT, GL_FALSE, 12, bufferOffset(0));
    }
    bindings.uniformMatrix4fv(GameState::shadowmapProgram, shadowModelLocation, glm::value_ptr(*modelMatrix));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size()), GL_UNSIGNED_INT, nullptr);
    if (vertexAttribute >= 0) glDisableVertexAttribArray(static_cast<GLuint>(vertexAttribute));
}

bool SGSubModel::inView(const glm::mat4& model) const {
    const glm::vec3 a(model * glm::vec4(boxMin, 1.0f)), b(model * glm::vec4(boxMax, 1.0f));
    return SGCamera::instance().isVisible(a.x, a.y, a.z, b.x, b.y, b.z);
}

bool SGSubModel::mayFace(const glm::vec3& direction) const {
    // The largest n . direction over the box of the normals bounds it over the normals themselves.
    float most = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
        most += std::max(normalMin[axis] * direction[axis], normalMax[axis] * direction[axis]);
    return most > 0.0f;
}

void SGSubModel::deleteBuffers() {
    if (arrayBuffer == 0) return;
    logInfo("VBO deleted\n");
    platform::BindingCache& bindings = platform::BindingCache::instance();
    bindings.bindArrayBuffer(0);
    bindings.bindElementBuffer(0);
    bindings.deleteBuffers(1, &arrayBuffer);
    bindings.deleteBuffers(1, &elementBuffer);
    arrayBuffer = 0;
    elementBuffer = 0;
}

} // namespace vex::scenegraph
