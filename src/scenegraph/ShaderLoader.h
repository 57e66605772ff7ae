// Turns shader names into linked GL programs: each file is compiled once, each name triple linked once.
// Sources are read from "./shader/<name>.vertex", ".fragment" and ".geometry". Every failure to compile
// or link ends the game. All calls need the thread that holds the GL context.
#pragma once

#include "base/Singleton.h"

#include <map>
#include <string>
#include <vector>

namespace vex::loader {

class ShaderLoader : public Singleton<ShaderLoader> {
public:
    virtual ~ShaderLoader() = default;

    // Returns the program for the triple (an empty name leaves its stage out), or 0 when GL cannot create a
    // program object. Fragment output 0 is always "FragColor". The loader never makes a program current.
    unsigned getProgram(const std::string& vertex, const std::string& fragment, const std::string& geometry);

    // Detaches and deletes every program and shader made here; once, at shutdown.
    void releaseAll();

private:
    friend class Singleton<ShaderLoader>;
    enum class Kind { Vertex, Fragment, Geometry };

    // Installs the GL way to the uniforms for the camera and the lights, which reach the programs made here
    // through it.
    ShaderLoader();

    unsigned getShader(Kind kind, const std::string& name);
    void compileShaderFile(unsigned shaderId, const std::string& path);
    void attachStage(unsigned program, std::vector<unsigned>& record, Kind kind, const std::string& name);

    std::map<std::string, unsigned> programs;
    std::map<std::string, unsigned> vertexShaders;
    std::map<std::string, unsigned> fragmentShaders;
    std::map<std::string, unsigned> geometryShaders;
    // Per program key: the program id, then its shaders in attach order.
    std::map<std::string, std::vector<unsigned>> programShaders;
};

} // namespace vex::loader
