// The sky: a group that exists once per run, filled by the scene loader and moved with the creature
// by the level director. How the sky looks and meets depth is up to its nodes' models and shaders.
#pragma once

#include "scenegraph/SGGroup.h"

namespace vex::scenegraph {

class SGSkybox : public SGGroup {
public:
    // The single sky, created on first use.
    static SGSkybox& instance();
    ~SGSkybox() override;

    void printType() override;

private:
    SGSkybox();
    SGSkybox(const SGSkybox&) = delete;
    SGSkybox& operator=(const SGSkybox&) = delete;
};

} // namespace vex::scenegraph
