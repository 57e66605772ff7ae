// Any bytes as an MTL library: read into materials of the fuzz target's own, with textures and shader
// programs recorded instead of loaded (that needs files and a GL context).
#include "loader/MaterialParser.h"
#include "scenegraph/SGMaterial.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, std::unique_ptr<vex::scenegraph::SGMaterial>> materials;
    vex::loader::MaterialParser::Services services;
    services.newMaterial = [&materials](const std::string& name) {
        auto& entry = materials[name];
        entry = std::make_unique<vex::scenegraph::SGMaterial>();
        return entry.get();
    };
    services.loadTexture2D = [](bool, bool, const std::string& base, const std::string& extension) {
        return static_cast<unsigned>(base.size() + extension.size());
    };
    services.setShader = [](vex::scenegraph::SGMaterial& material, const std::string& vertex, const std::string& fragment,
                            const std::string& geometry) {
        material.program = static_cast<unsigned>(vertex.size() + fragment.size() + geometry.size() + 1);
    };
    vex::loader::MaterialParser(std::string_view(reinterpret_cast<const char*>(data), size), services).parse();
    return 0;
}
