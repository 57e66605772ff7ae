#include "scenegraph/SGSubModel.h"

#include "base/Log.h"
#include "hud/MealCue.h"
#include "platform/BindingCache.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGMaterial.h"
#include "scenegraph/SGPointLight.h"
#include "scenegraph/SubModelGeometry.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <cstdint>
#include <vector>

namespace vex::scenegraph {
namespace {

const void* bufferOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

} // namespace

SGSubModel::SGSubModel(SubModelGeometry& part) : geometry(part) {}

SGSubModel::SGSubModel(const SGSubModel& drawn, SubModelGeometry& part)
    : geometry(part), vertexAttribute(drawn.vertexAttribute), normalAttribute(drawn.normalAttribute),
      textureAttribute(drawn.textureAttribute), shadowModelLocation(drawn.shadowModelLocation),
      depthModelLocation(drawn.depthModelLocation), arrayBuffer(drawn.arrayBuffer), elementBuffer(drawn.elementBuffer),
      material(drawn.material) {}

SGSubModel::~SGSubModel() { logInfo("Delete model\n"); }

void SGSubModel::setMaterial(SGMaterial& chosen) {
    material = &chosen;
    if (material->program == 0) fatal(kExitLevelObject, LogLevel::Error, "You forgot to specify a shader!\n");
    vertexAttribute = glGetAttribLocation(material->program, "vertex");
    normalAttribute = glGetAttribLocation(material->program, "normal");
    textureAttribute = glGetAttribLocation(material->program, "textureVertex");
}

void SGSubModel::prepare() { geometry.prepare(); }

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
    const size_t vertexBytes = 12 * geometry.vertices.size(), normalBytes = 12 * geometry.normals.size(),
                 textureBytes = 8 * geometry.textureVertices.size();
    logInfo("Vertex buffer...\n");
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes + normalBytes + textureBytes), nullptr,
                 GL_STATIC_DRAW);
    logInfo("Load vertices...\n");
    if (!geometry.vertices.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), geometry.vertices.data());
    logInfo("Load normals...\n");
    if (!geometry.normals.empty())
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vertexBytes), static_cast<GLsizeiptr>(normalBytes),
                        geometry.normals.data());
    logInfo("Load texture vertices...\n");
    if (!geometry.textureVertices.empty())
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vertexBytes + normalBytes),
                        static_cast<GLsizeiptr>(textureBytes), geometry.textureVertices.data());
    const int count = static_cast<int>(geometry.vertices.size());
    logInfo("Load %d faces... (with %d rest)\n", count / 3, count - 3 * (count / 3));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(4 * geometry.indices.size()), geometry.indices.data(),
                 GL_STATIC_DRAW);
    logInfo("Load into VBO complete...\n");
}

// With buffers bound the pointers are offsets into the block layout; without, the lists in memory.
void SGSubModel::pointAttributes(bool fromBuffer) {
    const size_t vertexBytes = 12 * geometry.vertices.size(), normalBytes = 12 * geometry.normals.size();
    auto source = [fromBuffer](size_t offset, const void* memory) { return fromBuffer ? bufferOffset(offset) : memory; };
    if (vertexAttribute >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(vertexAttribute));
        glVertexAttribPointer(static_cast<GLuint>(vertexAttribute), 3, GL_FLOAT, GL_FALSE, 12,
                              source(0, geometry.vertices.data()));
    }
    if (normalAttribute >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(normalAttribute));
        glVertexAttribPointer(static_cast<GLuint>(normalAttribute), 3, GL_FLOAT, GL_TRUE, 12,
                              source(vertexBytes, geometry.normals.data()));
    }
    if (textureAttribute >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(textureAttribute));
        glVertexAttribPointer(static_cast<GLuint>(textureAttribute), 2, GL_FLOAT, GL_FALSE, 8,
                              source(vertexBytes + normalBytes, geometry.textureVertices.data()));
    }
}

void SGSubModel::disableAttributes() {
    for (int attribute : {vertexAttribute, normalAttribute, textureAttribute})
        if (attribute >= 0) glDisableVertexAttribArray(static_cast<GLuint>(attribute));
}

int SGSubModel::ProgramLocation::in(unsigned wanted) {
    if (wanted != program) {
        program = wanted;
        location = wanted != 0 ? glGetUniformLocation(wanted, "model") : -1;
    }
    return location;
}

void SGSubModel::draw(const DrawContext& context) {
    platform::BindingCache& bindings = platform::BindingCache::instance();
    const bool useVBO = context.options.useVBO;
    const bool colour = context.pass == RenderPass::Color;
    const unsigned outline = context.outlineProgram;
    if (useVBO) {
        if (arrayBuffer != 0) {
            bindings.bindArrayBuffer(arrayBuffer);
            bindings.bindElementBuffer(elementBuffer);
        }
    } else {
        bindings.bindArrayBuffer(0);
        bindings.bindElementBuffer(0);
    }
    if (colour && material) material->bind();
    if (!colour) {
        bindings.useProgram(outline);
        if (outline != 0) {
            SGCamera::instance().bindMatrices(outline);
            SGPointLight::setLightUniformsAll(outline);
            SGPointLight::setLightTransformationAll(outline);
        }
    }
    pointAttributes(useVBO);
    if (colour && material) {
        bindings.uniformMatrix4fv(material->program, material->modelLocation, glm::value_ptr(*geometry.modelMatrix));
        if (material->normalMatrixLocation >= 0) {
            glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(*geometry.modelMatrix)));
            bindings.uniformMatrix3fv(material->program, material->normalMatrixLocation, glm::value_ptr(normalMatrix));
        }
        bindings.uniform1f(material->program, material->edibleLocation, hud::MealCue::instance().drawn());
    }
    if (!colour)
        bindings.uniformMatrix4fv(outline, depthModelLocation.in(outline), glm::value_ptr(*geometry.modelMatrix));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(geometry.vertices.size()), GL_UNSIGNED_INT,
                   useVBO ? nullptr : static_cast<const void*>(geometry.indices.data()));
    disableAttributes();
}

void SGSubModel::drawGeometry(const DrawContext& context) {
    platform::BindingCache& bindings = platform::BindingCache::instance();
    if (arrayBuffer != 0) {
        bindings.bindArrayBuffer(arrayBuffer);
        bindings.bindElementBuffer(elementBuffer);
    }
    if (vertexAttribute >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(vertexAttribute));
        glVertexAttribPointer(static_cast<GLuint>(vertexAttribute), 3, GL_FLOAT, GL_FALSE, 12, bufferOffset(0));
    }
    const unsigned shadow = context.shadowmapProgram;
    bindings.uniformMatrix4fv(shadow, shadowModelLocation.in(shadow), glm::value_ptr(*geometry.modelMatrix));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(geometry.vertices.size()), GL_UNSIGNED_INT, nullptr);
    if (vertexAttribute >= 0) glDisableVertexAttribArray(static_cast<GLuint>(vertexAttribute));
}

bool SGSubModel::inView(const glm::mat4& model) const {
    const glm::vec3 a(model * glm::vec4(geometry.boxMin, 1.0f)), b(model * glm::vec4(geometry.boxMax, 1.0f));
    return SGCamera::instance().isVisible(a.x, a.y, a.z, b.x, b.y, b.z);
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
