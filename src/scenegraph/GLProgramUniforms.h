// The camera's and the lights' way to the uniforms through GL: locations from the linked program, values
// through the binding cache (which skips a value the program already holds), time from the window's timer.
#pragma once

#include "base/Singleton.h"
#include "scenegraph/ProgramUniforms.h"

namespace vex::scenegraph {

class GLProgramUniforms : public ProgramUniforms, public Singleton<GLProgramUniforms> {
public:
    // Steps down as ProgramUniforms::current() if it is that.
    ~GLProgramUniforms() override;

    int locate(unsigned program, const char* name) override;
    void uniform1i(unsigned program, int location, int value) override;
    void uniform3fv(unsigned program, int location, const float* value) override;
    void uniform4fv(unsigned program, int location, const float* value) override;
    void uniformMatrix4fv(unsigned program, int location, const float* value) override;
    double seconds() override;

private:
    friend class Singleton<GLProgramUniforms>;
    GLProgramUniforms() = default;
};

} // namespace vex::scenegraph
