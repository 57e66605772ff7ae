#include "loader/GameModelBuilder.h"

#include "base/Log.h"
#include "loader/MaterialLoader.h"
#include "scenegraph/SGModel.h"
#include "scenegraph/SGSubModel.h"

namespace vex::loader {

GameModelBuilder::GameModelBuilder(scenegraph::SGModel& target) : ModelBuilder(target.geometry), model(target) {}

void GameModelBuilder::materialLibrary(const std::string& name) { MaterialLoader::instance().load(name); }

void GameModelBuilder::applyMaterial(scenegraph::SubModelGeometry& part, const std::string& name) {
    scenegraph::SGMaterial* found = MaterialLoader::instance().getMaterial(name);
    if (!found) fatal(kExitLevelObject, LogLevel::Error, "usemtl names the unknown material '%s'\n", name.c_str());
    model.subModelOf(part).setMaterial(*found);
}

} // namespace vex::loader
