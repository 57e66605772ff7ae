#include "scenegraph/HudPainter.h"

#include "platform/BindingCache.h"
#include "scenegraph/ShaderLoader.h"

#include <GL/glew.h>

#include <cstddef>

namespace vex::scenegraph {

void HudPainter::draw() {
    const auto& corners = shapes.corners();
    if (corners.empty()) return;
    platform::BindingCache& bindings = platform::BindingCache::instance();
    if (program == 0) {
        program = loader::ShaderLoader::instance().getProgram("hudShader", "hudShader", "");
        vertexLocation = glGetAttribLocation(program, "vertex");
        colourLocation = glGetAttribLocation(program, "colour");
        glGenBuffers(1, &buffer);
    }
    bindings.useProgram(program);
    bindings.bindArrayBuffer(buffer);
    using Corner = hud::HudCanvas::Corner;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Corner)), corners.data(),
                 GL_STREAM_DRAW);
    if (vertexLocation >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(vertexLocation));
        glVertexAttribPointer(static_cast<GLuint>(vertexLocation), 2, GL_FLOAT, GL_FALSE, sizeof(Corner),
                              reinterpret_cast<const void*>(offsetof(Corner, place)));
    }
    if (colourLocation >= 0) {
        glEnableVertexAttribArray(static_cast<GLuint>(colourLocation));
        glVertexAttribPointer(static_cast<GLuint>(colourLocation), 4, GL_FLOAT, GL_FALSE, sizeof(Corner),
                              reinterpret_cast<const void*>(offsetof(Corner, colour)));
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size()));
    for (int location : {vertexLocation, colourLocation})
        if (location >= 0) glDisableVertexAttribArray(static_cast<GLuint>(location));
    shapes.clear();
}

void HudPainter::release() {
    if (buffer == 0) return;
    platform::BindingCache::instance().deleteBuffers(1, &buffer);
    buffer = 0;
}

} // namespace vex::scenegraph
