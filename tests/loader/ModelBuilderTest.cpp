// What the model builder makes of an OBJ file: the model's parts, one per material run, each starting as
// a copy of the lists read so far.
#include "loader/ModelBuilder.h"
#include "loader/ObjParser.h"
#include "scenegraph/ModelGeometry.h"
#include "scenegraph/SubModelGeometry.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

using vex::loader::ModelBuilder;
using vex::loader::ObjParser;
using vex::scenegraph::ModelGeometry;
using vex::scenegraph::SubModelGeometry;

namespace {

// Every list of every part, e.g. "[v(1,2,3) c(1/0/0)]".
std::string describe(const ModelGeometry& model) {
    std::ostringstream out;
    for (const SubModelGeometry* part : model.subModels()) {
        out << "[";
        std::string gap;
        for (const auto& v : part->vertices) out << std::exchange(gap, " ") << "v(" << v.x << "," << v.y << "," << v.z << ")";
        for (const auto& t : part->textureVertices) out << std::exchange(gap, " ") << "vt(" << t.x << "," << t.y << ")";
        for (const auto& n : part->normals) out << std::exchange(gap, " ") << "vn(" << n.x << "," << n.y << "," << n.z << ")";
        for (const auto& c : part->corners)
            out << std::exchange(gap, " ") << "c(" << c.vertex << "/" << c.textureVertex << "/" << c.normal << ")";
        out << "]";
    }
    return out.str();
}

// The model builder with the libraries and materials asked for recorded.
class RecordingModelBuilder : public ModelBuilder {
public:
    using ModelBuilder::ModelBuilder;
    void materialLibrary(const std::string& name) override { requests.push_back("mtllib " + name); }
    std::vector<std::string> requests; // in order

protected:
    void applyMaterial(SubModelGeometry&, const std::string& name) override { requests.push_back("usemtl " + name); }
};

TEST(ModelBuilderTest, MaterialSwitchesCopyTheCurrentPart) {
    const struct {
        const char* name;
        const char* input;
        const char* model;
        std::vector<std::string> requests;
    } cases[] = {
        {"nothing read makes no part", "vp 1 2 3\ns 1\no thing\n", "", {}},
        {"vertices make the first part", "v 1 2 3\nvt 0 1\nvn 0 0 1\n", "[v(1,2,3) vt(0,1) vn(0,0,1)]", {}},
        {"a group makes the first part", "g body", "[]", {}},
        {"one part per switch, each with the faces after it",
         "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\nusemtl b\nf 3 2 1\n",
         "[v(0,0,0) v(1,0,0) v(0,1,0) c(1/0/0) c(2/0/0) c(3/0/0)][v(0,0,0) v(1,0,0) v(0,1,0) c(3/0/0) c(2/0/0) c(1/0/0)]",
         {"mtllib lib", "usemtl a", "usemtl b"}},
        {"two switches in a row still make a second part", "v 1 2 3\nusemtl a\nusemtl b\n", "[v(1,2,3)][v(1,2,3)]",
         {"usemtl a", "usemtl b"}},
        {"the first switch takes the part the vertices made", "v 1 2 3\nvt 0 1\nusemtl a\n", "[v(1,2,3) vt(0,1)]", {"usemtl a"}},
        {"a switch before any vertex makes the first part", "usemtl a\nv 1 2 3\n", "[v(1,2,3)]", {"usemtl a"}},
        {"vertices after a switch go only into the newest part", "v 1 1 1\nusemtl a\nusemtl b\nv 2 2 2\n",
         "[v(1,1,1)][v(1,1,1) v(2,2,2)]", {"usemtl a", "usemtl b"}},
        {"a group after the vertices adds no part", "v 1 1 1\ng side\nusemtl a\n", "[v(1,1,1)]", {"usemtl a"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        testing::internal::CaptureStderr();
        ModelGeometry model;
        RecordingModelBuilder builder(model);
        EXPECT_EQ(ObjParser(row.input, "./models/test.obj", builder).parse(), vex::loader::kParsed);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(describe(model), row.model);
        EXPECT_EQ(builder.requests, row.requests);
    }
}

} // namespace
