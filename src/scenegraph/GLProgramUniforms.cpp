#include "scenegraph/GLProgramUniforms.h"

#include "platform/BindingCache.h"
#include "platform/Input.h"

#include <GL/glew.h>

namespace vex::scenegraph {

using platform::BindingCache;

GLProgramUniforms::~GLProgramUniforms() {
    if (&ProgramUniforms::current() == this) ProgramUniforms::install(nullptr);
}

int GLProgramUniforms::locate(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

void GLProgramUniforms::uniform1i(unsigned program, int location, int value) {
    BindingCache::instance().uniform1i(program, location, value);
}

void GLProgramUniforms::uniform3fv(unsigned program, int location, const float* value) {
    BindingCache::instance().uniform3fv(program, location, value);
}

void GLProgramUniforms::uniform4fv(unsigned program, int location, const float* value) {
    BindingCache::instance().uniform4fv(program, location, value);
}

void GLProgramUniforms::uniformMatrix4fv(unsigned program, int location, const float* value) {
    BindingCache::instance().uniformMatrix4fv(program, location, value);
}

double GLProgramUniforms::seconds() { return platform::time(); }

} // namespace vex::scenegraph
