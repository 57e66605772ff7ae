#include "loader/SceneLoader.h"

#include "base/Log.h"
#include "loader/SceneGraphBuilder.h"
#include "loader/SceneLexer.h"
#include "loader/SceneParser.h"

#include <fstream>

namespace vex::loader {

scenegraph::SGCamera* SceneLoader::load(const std::string& name) {
    scenegraph::SGCamera* camera = nullptr;
    logInfo("Cam before: %p\n", static_cast<void*>(camera));
    std::string path = "./scenes/" + name + ".scene";
    std::ifstream file(path);
    // An unreadable file scans as empty, which the parser reports as a syntax error.
    if (!file) logError("Cannot open level file %s\n", path.c_str());
    SceneLexer lexer(file, path);
    SceneGraphBuilder builder(camera);
    SceneParser parser(lexer, builder);
    parser.parse();
    logInfo("Cam after: %p\n", static_cast<void*>(camera));
    return camera;
}

} // namespace vex::loader
