#include "scenegraph/ProgramUniforms.h"

namespace vex::scenegraph {

namespace {

ProgramUniforms* installed = nullptr;

} // namespace

ProgramUniforms& ProgramUniforms::current() {
    static ProgramUniforms none;
    return installed ? *installed : none;
}

void ProgramUniforms::install(ProgramUniforms* uniforms) { installed = uniforms; }

int ProgramUniforms::locate(unsigned, const char*) { return -1; }
void ProgramUniforms::uniform1i(unsigned, int, int) {}
void ProgramUniforms::uniform3fv(unsigned, int, const float*) {}
void ProgramUniforms::uniform4fv(unsigned, int, const float*) {}
void ProgramUniforms::uniformMatrix4fv(unsigned, int, const float*) {}
double ProgramUniforms::seconds() { return 0.0; }

} // namespace vex::scenegraph
