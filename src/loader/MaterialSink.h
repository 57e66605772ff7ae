// What an MTL material library says, statement by statement in file order, as the material parser
// hands it on. MaterialBuilder fills materials from it; tests and fuzzers record it.
#pragma once

#include <glm/vec3.hpp>

#include <string>

namespace vex::loader {

class MaterialSink {
public:
    enum class Colour { Ambient, Diffuse, Specular, Transmission }; // Ka, Kd, Ks, Tf
    enum class Value { Dissolve, Shininess, Refraction, Sharpness }; // d (with or without -halo), Ns, Ni, sharpness
    enum class Map { Ambient, Diffuse, Specular, Bump };             // map_Ka, map_Kd, map_Ks, map_bump and bump

    virtual ~MaterialSink() = default;

    // "newmtl": the statements after it describe this material. The parser hands on none before it.
    virtual void newMaterial(const std::string& name) = 0;
    virtual void colour(Colour which, const glm::vec3& rgb) = 0;
    virtual void value(Value which, float number) = 0;
    virtual void illum(int model) = 0;
    // The texture "<base>.<extension>": one "alpha" reads the image's alpha channel, two keep it too.
    // ("map_d" is read and dropped.)
    virtual void map(Map which, bool sourceHasAlpha, bool storeAlpha, const std::string& base,
                     const std::string& extension) = 0;
    // "shader": the program of these sources; one name stands for vertex and fragment, no geometry "".
    virtual void shader(const std::string& vertex, const std::string& fragment, const std::string& geometry) = 0;
};

} // namespace vex::loader
