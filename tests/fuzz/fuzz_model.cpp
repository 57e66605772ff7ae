// Any bytes as an OBJ model, built into a model's geometry and prepared for drawing. Libraries and
// materials are not looked up (that needs files and a GL context), and a byte no token accepts ends the
// scan instead of the process, so only real faults (crashes, leaks, hangs, undefined behaviour) stop it.
#include "loader/ModelBuilder.h"
#include "loader/ObjParser.h"
#include "scenegraph/ModelGeometry.h"
#include "scenegraph/SubModelGeometry.h"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The model builder without material libraries and materials; an unmatched byte ends the text.
class FuzzModelBuilder : public vex::loader::ModelBuilder {
public:
    using ModelBuilder::ModelBuilder;
    void materialLibrary(const std::string&) override {}
    void unmatchedByte(unsigned char) override {}

protected:
    void applyMaterial(vex::scenegraph::SubModelGeometry&, const std::string&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vex::scenegraph::ModelGeometry model;
    FuzzModelBuilder builder(model);
    vex::loader::ObjParser(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.obj", builder).parse();
    model.prepare();
    const glm::mat4 identity(1.0f);
    model.setModelMatrix(&identity);
    model.worldBox();
    delete[] model.worldVertices();
    return 0;
}
