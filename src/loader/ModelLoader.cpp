#include "loader/ModelLoader.h"

#include "base/Log.h"
#include "base/FileText.h"
#include "loader/GameModelBuilder.h"
#include "loader/ObjParser.h"
#include "platform/BindingCache.h"
#include "scenegraph/SGModel.h"

namespace vex::loader {

scenegraph::SGModel* ModelLoader::load(const std::string& name) {
    const std::string path = "./models/" + name + ".obj";
    auto cached = models.find(path);
    if (cached != models.end()) return cached->second;
    auto* model = new scenegraph::SGModel();
    {
        const FileText text(path, FileKind::Model);
        // The model stays empty, so its meshes draw nothing; the level goes on without it.
        if (!text.readable()) logError("Cannot open model file %s\n", path.c_str());
        GameModelBuilder builder(*model);
        ObjParser(text.view(), path, builder).parse();
    }
    models[path] = model;
    return model;
}

void ModelLoader::deleteModels() {
    platform::BindingCache& bindings = platform::BindingCache::instance();
    bindings.bindArrayBuffer(0);
    bindings.bindElementBuffer(0);
    int count = 0;
    for (auto& [path, model] : models) {
        model->cleanup();
        logInfo("Cleanup %d\n", ++count);
        delete model;
    }
    models.clear();
}

} // namespace vex::loader
