// Any bytes as an MTL library: read into materials of the fuzz target's own, with textures and shader
// programs recorded instead of loaded (that needs files and a GL context).
#include "loader/MaterialBuilder.h"
#include "loader/MaterialParser.h"
#include "scenegraph/SGMaterial.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

using vex::scenegraph::SGMaterial;

class FuzzMaterialBuilder : public vex::loader::MaterialBuilder {
protected:
    SGMaterial* makeMaterial(const std::string& name) override {
        auto& entry = materials[name];
        entry = std::make_unique<SGMaterial>();
        return entry.get();
    }
    unsigned loadTexture(bool, bool, const std::string& base, const std::string& extension) override {
        return static_cast<unsigned>(base.size() + extension.size());
    }
    void applyProgram(SGMaterial& material, const std::string& vertex, const std::string& fragment,
                      const std::string& geometry) override {
        material.program = static_cast<unsigned>(vertex.size() + fragment.size() + geometry.size() + 1);
    }

private:
    std::map<std::string, std::unique_ptr<SGMaterial>> materials;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzMaterialBuilder builder;
    vex::loader::MaterialParser(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.mtl", builder).parse();
    return 0;
}
