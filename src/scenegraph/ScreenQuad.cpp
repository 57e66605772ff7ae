#include "scenegraph/ScreenQuad.h"

#include "platform/BindingCache.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGPointLight.h"

#include <GL/glew.h>

namespace vex::scenegraph {

namespace {

using platform::BindingCache;

BindingCache& bindings() { return BindingCache::instance(); }

// Four corner positions, then their texture coordinates.
constexpr float kVertices[16] = {-1, -1, 1, -1, 1, 1, -1, 1, 0, 0, 1, 0, 1, 1, 0, 1};
constexpr unsigned int kIndices[4] = {0, 1, 2, 3};
constexpr int kStride = 2 * sizeof(float);

} // namespace

void ScreenQuad::init() {
    glGenBuffers(1, &vertices);
    glGenBuffers(1, &indices);
    bind();
    glBufferData(GL_ARRAY_BUFFER, sizeof(kVertices), nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, kTextureOffset, kVertices);
    glBufferSubData(GL_ARRAY_BUFFER, kTextureOffset, kTextureOffset, kVertices + 8);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kIndices), kIndices, GL_STATIC_DRAW);
}

void ScreenQuad::release() {
    if (!vertices || !indices) return;
    bindings().bindArrayBuffer(0);
    bindings().bindElementBuffer(0);
    bindings().deleteBuffers(1, &vertices);
    bindings().deleteBuffers(1, &indices);
}

void ScreenQuad::bind() const {
    bindings().bindArrayBuffer(vertices);
    bindings().bindElementBuffer(indices);
}

void ScreenQuad::draw(int vertexLocation, int textureVertexLocation) const {
    enableAttributes(vertexLocation, textureVertexLocation, kTextureOffset);
    drawElements();
    disableAttributes(vertexLocation, textureVertexLocation);
}

void ScreenQuad::drawElements() const { glDrawElements(GL_TRIANGLE_FAN, 4, GL_UNSIGNED_INT, nullptr); }

void ScreenQuad::enableAttributes(int vertexLocation, int textureVertexLocation, std::size_t textureOffset) {
    if (vertexLocation >= 0) {
        glEnableVertexAttribArray(vertexLocation);
        glVertexAttribPointer(vertexLocation, 2, GL_FLOAT, GL_FALSE, kStride, nullptr);
    }
    if (textureVertexLocation >= 0) {
        glEnableVertexAttribArray(textureVertexLocation);
        glVertexAttribPointer(textureVertexLocation, 2, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(textureOffset));
    }
}

void ScreenQuad::disableAttributes(int vertexLocation, int textureVertexLocation) {
    if (vertexLocation >= 0) glDisableVertexAttribArray(vertexLocation);
    if (textureVertexLocation >= 0) glDisableVertexAttribArray(textureVertexLocation);
}

void ScreenQuad::selectProgram(unsigned int program) {
    bindings().useProgram(program);
    if (program == 0) return;
    SGCamera::instance().bindMatrices(program);
    SGPointLight::setLightUniformsAll(program);
    SGPointLight::setLightTransformationAll(program);
}

} // namespace vex::scenegraph
