// The level's models as geometry alone, for play without a window: each "./models/<name>.obj" read once
// through the OBJ reader and the model builder, with its materials ignored. Owns the geometry.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace vex::scenegraph { class ModelGeometry; }

namespace vex::sim {

class GeometryLibrary {
public:
    GeometryLibrary();
    ~GeometryLibrary();

    // The geometry of that model, read on the first request (a missing file gives one without parts).
    scenegraph::ModelGeometry& load(const std::string& name);

private:
    std::map<std::string, std::unique_ptr<scenegraph::ModelGeometry>> models;
};

} // namespace vex::sim
