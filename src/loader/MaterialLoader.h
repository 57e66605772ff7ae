// Reads MTL libraries from "./models/<name>.mtl", each path once, into one table of materials by name.
// Owns the materials until deleteMaterials.
#pragma once

#include "base/Singleton.h"

#include <map>
#include <string>
#include <vector>

namespace vex::scenegraph {
class SGMaterial;
}

namespace vex::loader {

class MaterialLoader : public Singleton<MaterialLoader> {
public:
    virtual ~MaterialLoader() = default;

    // Reads the library unless its path was read before (a missing or empty one: "Syntax error").
    void load(const std::string& name);
    // The material of that name, or null.
    scenegraph::SGMaterial* getMaterial(const std::string& name) const;
    // A new material with the defaults under that name; an earlier one of the name stays owned here
    // (sub-models may still draw with it) but is no longer found by name.
    scenegraph::SGMaterial* newMaterial(const std::string& name);
    // Appends the program of every material in name order, zeros and repeats included.
    void collectPrograms(std::vector<unsigned>& programs) const;
    // Deletes every material; once, at shutdown (no lookups afterwards).
    void deleteMaterials();

private:
    friend class Singleton<MaterialLoader>;
    MaterialLoader();

    std::map<std::string, scenegraph::SGMaterial*> materials;
    std::vector<scenegraph::SGMaterial*> replaced;
    std::vector<std::string> loadedFiles;
};

} // namespace vex::loader
