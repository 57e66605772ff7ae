#include "scenegraph/BindingCache.h"

#include <GL/glew.h>

namespace vex::scenegraph {

void BindingCache::useProgram(unsigned int program) {
    if (program == currentProgram) return;
    glUseProgram(program);
    currentProgram = program;
}

void BindingCache::bindArrayBuffer(unsigned int buffer) {
    if (buffer == currentArrayBuffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    currentArrayBuffer = buffer;
}

void BindingCache::bindElementBuffer(unsigned int buffer) {
    if (buffer == currentElementBuffer) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    currentElementBuffer = buffer;
}

} // namespace vex::scenegraph
