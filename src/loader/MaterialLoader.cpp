#include "loader/MaterialLoader.h"

#include "base/Log.h"
#include "base/FileText.h"
#include "loader/GameMaterialBuilder.h"
#include "loader/MaterialParser.h"
#include "scenegraph/SGCamera.h"
#include "scenegraph/SGMaterial.h"

#include <algorithm>

namespace vex::loader {

// The camera registers the programs of all materials at init.
MaterialLoader::MaterialLoader() {
    scenegraph::SGCamera::collectMaterialPrograms = [](std::vector<unsigned>& programs) {
        instance().collectPrograms(programs);
    };
}

void MaterialLoader::load(const std::string& name) {
    const std::string path = "./models/" + name + ".mtl";
    if (std::find(loadedFiles.begin(), loadedFiles.end(), path) != loadedFiles.end()) return;
    {
        const FileText text(path, FileKind::Material);
        GameMaterialBuilder builder;
        MaterialParser(text.view(), path, builder).parse();
    }
    loadedFiles.push_back(path);
}

scenegraph::SGMaterial* MaterialLoader::getMaterial(const std::string& name) const {
    auto found = materials.find(name);
    return found == materials.end() ? nullptr : found->second;
}

scenegraph::SGMaterial* MaterialLoader::newMaterial(const std::string& name) {
    auto* material = new scenegraph::SGMaterial();
    scenegraph::SGMaterial*& entry = materials[name];
    if (entry) replaced.push_back(entry);
    entry = material;
    return material;
}

void MaterialLoader::collectPrograms(std::vector<unsigned>& programs) const {
    for (const auto& [name, material] : materials) programs.push_back(material->program);
}

void MaterialLoader::deleteMaterials() {
    for (const auto& [name, material] : materials) {
        if (!material) continue;
        logInfo("Delete material\n");
        delete material;
    }
    for (scenegraph::SGMaterial* material : replaced) delete material;
    replaced.clear();
}

} // namespace vex::loader
