// Loads OBJ models from "./models/<name>.obj", each path once; owns the models until deleteModels.
#pragma once

#include "base/Singleton.h"

#include <map>
#include <string>

namespace vex::scenegraph {
class SGModel;
}

namespace vex::loader {

class ModelLoader : public Singleton<ModelLoader> {
public:
    virtual ~ModelLoader() = default;

    // The model of that name, read on the first request (a missing file gives a model without parts).
    scenegraph::SGModel* load(const std::string& name);
    // Unbinds the buffers, cleans up and deletes every model; once, at shutdown.
    void deleteModels();

private:
    friend class Singleton<ModelLoader>;
    ModelLoader() = default;

    std::map<std::string, scenegraph::SGModel*> models;
};

} // namespace vex::loader
