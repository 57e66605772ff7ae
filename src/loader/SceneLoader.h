// Loads a level file "./scenes/<name>.scene" into the camera, the creature and the sky.
#pragma once

#include <string>

namespace vex::scenegraph { class SGCamera; }

namespace vex::loader {

class SceneLoader {
public:
    virtual ~SceneLoader() = default;

    // The camera with the level as its content, or null when the file did not parse to its end.
    static scenegraph::SGCamera* load(const std::string& name);
};

} // namespace vex::loader
