#include "loader/ModelLoader.h"

#include "base/Log.h"
#include "base/FileText.h"
#include "loader/GameModelBuilder.h"
#include "loader/ObjParser.h"
#include "platform/BindingCache.h"
#include "scenegraph/SGModel.h"
#include "scenegraph/SubModelGeometry.h"

namespace vex::loader {

namespace {

// Before prepare: three corners per triangle.
size_t trianglesRead(const scenegraph::SGModel& model) {
    size_t corners = 0;
    for (const scenegraph::SubModelGeometry* part : model.geometry.subModels()) corners += part->corners.size();
    return corners / 3;
}

} // namespace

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
        // Silent damage would leave a hole in the level nobody can explain (a head that falls through,
        // a meadow the creature falls out of).
        const size_t triangles = trianglesRead(*model);
        const size_t faceLines = static_cast<size_t>(ObjParser::countFaceLines(text.view()));
        const bool cutInsideALine = !text.view().empty() && text.view().back() != '\n';
        model->geometry.source = path;
        model->geometry.readWhole = triangles >= faceLines && !cutInsideALine;
        if (text.readable() && triangles == 0)
            logError("Model file %s has no faces: its meshes draw nothing\n", path.c_str());
        else if (!model->geometry.readWhole)
            logError("Model file %s was not read whole: %zu triangles from %zu face lines%s\n", path.c_str(),
                     triangles, faceLines, cutInsideALine ? ", and it ends inside a line" : "");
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
