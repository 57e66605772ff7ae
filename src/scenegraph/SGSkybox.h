// The sky: a group that exists once per run, filled by the scene loader and moved with the creature
// by the level director. How the sky looks and meets depth is up to its nodes' models and shaders.
#pragma once

#include "base/Singleton.h"
#include "scenegraph/SGGroup.h"

namespace vex::scenegraph {

class SGSkybox : public SGGroup, public Singleton<SGSkybox> {
public:
    ~SGSkybox() override;

    void printType() override;

private:
    friend class Singleton<SGSkybox>;
    SGSkybox();
};

} // namespace vex::scenegraph
