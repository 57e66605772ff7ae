// How the camera and the lights reach a shader program's uniforms: where the program takes a named
// uniform, sending it values, and the timer that animated values follow. These nodes hold no GL of their
// own, so that they work in programs that open no window; the shader loader, which makes every program
// of the game, installs the implementation that goes through GL (GLProgramUniforms). Until then no
// program takes any uniform: the nodes record none and send nothing.
#pragma once

namespace vex::scenegraph {

class ProgramUniforms {
public:
    virtual ~ProgramUniforms() = default;

    // The one installed, else this base, which finds no uniform, sends nothing and reads 0 seconds.
    static ProgramUniforms& current();
    // Null goes back to the base.
    static void install(ProgramUniforms* uniforms);

    // Where the program takes the uniform; -1 when it lacks it.
    virtual int locate(unsigned program, const char* name);
    // Values for the program the caller has made current; a location below 0 is skipped.
    virtual void uniform1i(unsigned program, int location, int value);
    virtual void uniform3fv(unsigned program, int location, const float* value);
    virtual void uniform4fv(unsigned program, int location, const float* value);
    virtual void uniformMatrix4fv(unsigned program, int location, const float* value);
    // Seconds since the window system was initialised.
    virtual double seconds();
};

} // namespace vex::scenegraph
