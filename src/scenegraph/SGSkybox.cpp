#include "scenegraph/SGSkybox.h"

#include "base/Log.h"

namespace vex::scenegraph {

SGSkybox::SGSkybox() { logInfo("Skybox created\n"); }

SGSkybox::~SGSkybox() { logInfo("Skybox destroyed\n"); }

void SGSkybox::printType() { logDebug("SG_Skybox\n"); }

} // namespace vex::scenegraph
