#include "sim/GeometryLibrary.h"

#include "base/FileText.h"
#include "base/Log.h"
#include "loader/ModelBuilder.h"
#include "loader/ObjParser.h"
#include "scenegraph/ModelGeometry.h"

namespace vex::sim {

namespace {

// The parts split at every material switch as in the game, so the triangles come out the same; the
// materials themselves draw nothing here.
class GeometryBuilder : public loader::ModelBuilder {
public:
    using ModelBuilder::ModelBuilder;
    void materialLibrary(const std::string&) override {}

protected:
    void applyMaterial(scenegraph::SubModelGeometry&, const std::string&) override {}
};

} // namespace

GeometryLibrary::GeometryLibrary() = default;

GeometryLibrary::~GeometryLibrary() = default;

scenegraph::ModelGeometry& GeometryLibrary::load(const std::string& name) {
    const std::string path = "./models/" + name + ".obj";
    auto cached = models.find(path);
    if (cached != models.end()) return *cached->second;
    auto model = std::make_unique<scenegraph::ModelGeometry>();
    const FileText text(path, FileKind::Model);
    if (!text.readable()) logError("Cannot open model file %s\n", path.c_str());
    GeometryBuilder builder(*model);
    loader::ObjParser(text.view(), path, builder).parse();
    return *(models[path] = std::move(model));
}

} // namespace vex::sim
