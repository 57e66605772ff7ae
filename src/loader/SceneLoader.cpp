#include "loader/SceneLoader.h"

#include "base/Log.h"
#include "base/FileText.h"
#include "loader/SceneGraphBuilder.h"
#include "loader/SceneParser.h"

namespace vex::loader {

scenegraph::SGCamera* SceneLoader::load(const std::string& name) {
    scenegraph::SGCamera* camera = nullptr;
    logInfo("Cam before: %p\n", static_cast<void*>(camera));
    std::string path = "./scenes/" + name + ".scene";
    const FileText text(path, FileKind::Level);
    // An unreadable file reads as empty, which the parser reports as a syntax error.
    if (!text.readable()) logError("Cannot open level file %s\n", path.c_str());
    SceneGraphBuilder builder(camera);
    SceneParser(text.view(), path, builder).parse();
    logInfo("Cam after: %p\n", static_cast<void*>(camera));
    return camera;
}

} // namespace vex::loader
