#include "scenegraph/OverlayPass.h"

#include "platform/BindingCache.h"
#include "scenegraph/OverlayCover.h"
#include "scenegraph/ScreenQuad.h"
#include "scenegraph/ShaderLoader.h"
#include "scenegraph/TextureLoader.h"

#include <GL/glew.h>

namespace vex::scenegraph {

namespace {

using platform::BindingCache;

BindingCache& bindings() { return BindingCache::instance(); }

} // namespace

void OverlayPass::init(int width, int height) {
    texture = loader::TextureLoader::instance().loadTexture2D(true, true, "cake", "png");
    program = loader::ShaderLoader::instance().getProgram("textureTransparent", "textureTransparent", "");
    textureLocation = glGetUniformLocation(program, "Texture");
    blendingLocation = glGetUniformLocation(program, "blending");
    texelsPerPixelLocation = glGetUniformLocation(program, "texelsPerPixel");
    vertexLocation = glGetAttribLocation(program, "vertex");

    bindings().bindTexture(0, GL_TEXTURE_2D, texture);
    int pictureWidth = 0, pictureHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &pictureWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &pictureHeight);
    std::vector<unsigned char> alpha(static_cast<std::size_t>(pictureWidth) * pictureHeight);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);
    texelsPerPixel[0] = static_cast<float>(pictureWidth) / static_cast<float>(width);
    texelsPerPixel[1] = static_cast<float>(pictureHeight) / static_cast<float>(height);

    const std::vector<TexelRect> rects = OverlayCover::visibleRects(alpha, pictureWidth, pictureHeight);
    glGenBuffers(1, &buffer);
    setCover(OverlayCover::triangles(rects, pictureWidth, pictureHeight));
}

void OverlayPass::setCover(const std::vector<float>& triangles) {
    cornerCount = static_cast<int>(triangles.size() / 2); // a position a corner
    bindings().bindArrayBuffer(buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(float)), triangles.data(),
                 GL_STATIC_DRAW);
}

void OverlayPass::release() {
    if (buffer) bindings().deleteBuffers(1, &buffer);
}

void OverlayPass::draw(bool blending) {
    bindings().bindArrayBuffer(buffer);
    ScreenQuad::selectProgram(program);
    bindings().uniform1i(program, blendingLocation, blending ? 1 : 0);
    bindings().uniform2fv(program, texelsPerPixelLocation, texelsPerPixel);
    bindings().bindTexture(0, GL_TEXTURE_2D, texture);
    bindings().uniform1i(program, textureLocation, 0);
    ScreenQuad::enableAttributes(vertexLocation, -1, 0);
    glDrawArrays(GL_TRIANGLES, 0, cornerCount);
    ScreenQuad::disableAttributes(vertexLocation, -1);
    bindings().bindTexture(0, GL_TEXTURE_2D, 0);
}

} // namespace vex::scenegraph
