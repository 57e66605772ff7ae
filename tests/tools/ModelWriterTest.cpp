// The generators' writer read back by the game's own OBJ and MTL readers: what a generator builds is
// what the game gets, triangles facing the way the generator meant.
#include "loader/MaterialBuilder.h"
#include "loader/MaterialParser.h"
#include "loader/ModelBuilder.h"
#include "loader/ObjParser.h"
#include "scenegraph/SGMaterial.h"
#include "scenegraph/SGModel.h"
#include "scenegraph/SGSubModel.h"
#include "support/ModelWriter.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using vex::scenegraph::SGMaterial;
using vex::scenegraph::SGModel;
using vex::scenegraph::SGSubModel;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's builders with libraries, materials and programs recorded instead of loaded.
class RecordingModelBuilder : public vex::loader::ModelBuilder {
public:
    using ModelBuilder::ModelBuilder;
    void materialLibrary(const std::string& name) override { requests.push_back("mtllib " + name); }
    std::vector<std::string> requests;

protected:
    void applyMaterial(SGSubModel&, const std::string& name) override { requests.push_back("usemtl " + name); }
};

class RecordingMaterialBuilder : public vex::loader::MaterialBuilder {
public:
    std::map<std::string, std::unique_ptr<SGMaterial>> materials;
    std::map<std::string, std::string> programs; // "vertex,fragment,geometry" by material name

protected:
    SGMaterial* makeMaterial(const std::string& name) override {
        latest = name;
        return (materials[name] = std::make_unique<SGMaterial>()).get();
    }
    void applyProgram(SGMaterial&, const std::string& vertex, const std::string& fragment,
                      const std::string& geometry) override {
        programs[latest] = vertex + "," + fragment + "," + geometry;
    }

private:
    std::string latest;
};

// A square of two triangles in two materials, counter-clockwise seen from +z, where its normals point.
tools::Mesh square(bool textured) {
    tools::Mesh mesh;
    const glm::vec3 up(0, 0, 2); // normalised by the mesh
    const int a = mesh.vertex({0, 0, 0}, up), b = mesh.vertex({1, 0, 0}, up), c = mesh.vertex({1, 1, 0}, up),
              d = mesh.vertex({0, 1, 0}, up);
    if (textured) mesh.textureVertices = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.triangle(a, b, c, "red");
    mesh.triangle(a, c, d, "blue");
    return mesh;
}

struct ObjCase {
    const char* name;
    bool textured;
    const char* corners; // of each sub-model, vertex/texture vertex/normal, as the reader stores them
};

TEST(ModelWriterTest, ObjReadsBackAsOneSubModelPerPartWithTrianglesClockwise) {
    const ObjCase cases[] = {
        {"normals only", false, "[1/0/1 3/0/3 2/0/2][1/0/1 4/0/4 3/0/3]"},
        {"texture vertices too", true, "[1/1/1 3/3/3 2/2/2][1/1/1 4/4/4 3/3/3]"},
    };
    vex::testing::ScopedWorkDir work;
    for (const ObjCase& row : cases) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path path = work.path() / "square.obj";
        ASSERT_TRUE(tools::writeObj(path, "a square", "squares", square(row.textured)));
        const std::string text = readFile(path);
        EXPECT_EQ(text.substr(0, 30), "# a square\nmtllib squares.mtl\n");

        SGModel model;
        RecordingModelBuilder builder(model);
        ASSERT_EQ(vex::loader::ObjParser(text, path.string(), builder).parse(), vex::loader::kParsed);
        EXPECT_EQ(builder.requests, (std::vector<std::string>{"mtllib squares", "usemtl red", "usemtl blue"}));

        std::string corners;
        for (const SGSubModel* part : model.subModels()) {
            corners += "[";
            for (size_t i = 0; i < part->corners.size(); ++i) {
                const auto& c = part->corners[i];
                corners += (i ? " " : "") + std::to_string(c.vertex) + "/" + std::to_string(c.textureVertex) + "/" +
                           std::to_string(c.normal);
            }
            corners += "]";
            ASSERT_EQ(part->vertices.size(), 4u);
            EXPECT_EQ(part->normals.at(2), glm::vec3(0, 0, 1));
            EXPECT_EQ(part->textureVertices.size(), row.textured ? 4u : 0u);
        }
        EXPECT_EQ(corners, row.corners);
    }
}

TEST(ModelWriterTest, MtlReadsBackWithItsColoursAndShader) {
    vex::testing::ScopedWorkDir work;
    const std::filesystem::path path = work.path() / "squares.mtl";
    ASSERT_TRUE(tools::writeMtl(path, "squares",
                                {{"red", {0.3f, 0, 0}, {1, 0, 0}, glm::vec3(0.35f), 40.0f},
                                 {"sky", {0.1f, 0.2f, 0.3f}, {0.25f, 0.5f, 0.75f}, glm::vec3(0.3f), 24.0f, "sky"}}));

    RecordingMaterialBuilder builder;
    testing::internal::CaptureStderr();
    ASSERT_EQ(vex::loader::MaterialParser(readFile(path), path.string(), builder).parse(), vex::loader::kParsed);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const auto& materials = builder.materials;

    ASSERT_EQ(materials.size(), 2u);
    const SGMaterial& sky = *materials.at("sky");
    EXPECT_EQ(sky.ka, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(sky.kd, glm::vec3(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(sky.ks, glm::vec3(0.3f));
    EXPECT_EQ(sky.ns, 24.0f);
    EXPECT_EQ(sky.d, 1.0f);
    EXPECT_EQ(sky.illum, 2);
    EXPECT_EQ(materials.at("red")->ns, 40.0f);
    EXPECT_EQ(builder.programs, (std::map<std::string, std::string>{{"red", "toon,toon,"}, {"sky", "sky,sky,"}}));
}

TEST(ModelWriterTest, UnwritableFolderIsReported) {
    const std::filesystem::path nowhere = "/nonexistent-folder/square";
    EXPECT_FALSE(tools::writeObj(nowhere.string() + ".obj", "a square", "squares", square(false)));
    EXPECT_FALSE(tools::writeMtl(nowhere.string() + ".mtl", "squares", {}));
}

} // namespace
