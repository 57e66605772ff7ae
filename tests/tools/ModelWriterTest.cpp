// The generators' writer read back by the game's own OBJ and MTL parsers: what a generator builds is
// what the game gets, triangles facing the way the generator meant.
#include "loader/MaterialParser.h"
#include "loader/ObjParser.h"
#include "support/ModelWriter.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using vex::loader::MaterialSink;
using vex::loader::FaceCorner;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string corner(const FaceCorner& c) {
    return std::to_string(c.vertex) + "/" + std::to_string(c.textureVertex) + "/" + std::to_string(c.normal);
}

// What the OBJ parser hands on: the lists' lengths, the normals, and the corners of each material run.
struct RecordedModel : vex::loader::ObjSink {
    void vertex(const glm::vec3&) override { ++vertices; }
    void textureVertex(const glm::vec2&) override { ++textureVertices; }
    void normal(const glm::vec3& direction) override { normals.push_back(direction); }
    void triangle(const FaceCorner& a, const FaceCorner& b, const FaceCorner& c) override {
        std::string& run = runs.back();
        run += (run.empty() ? "" : " ") + corner(a) + " " + corner(b) + " " + corner(c);
    }
    void materialLibrary(const std::string& name) override { requests.push_back("mtllib " + name); }
    void useMaterial(const std::string& name) override {
        requests.push_back("usemtl " + name);
        runs.emplace_back();
    }
    void group() override { requests.push_back("g"); }

    int vertices = 0, textureVertices = 0;
    std::vector<glm::vec3> normals;
    std::vector<std::string> runs{""}; // the corners before the first usemtl, then one per usemtl
    std::vector<std::string> requests;
};

// What the MTL parser hands on, by material.
struct RecordedMaterials : MaterialSink {
    struct Fields {
        glm::vec3 ambient{-1}, diffuse{-1}, specular{-1};
        float shininess = -1, dissolve = -1;
        int illum = -1;
        std::string program;
    };
    void newMaterial(const std::string& name) override { current = &materials[name]; }
    void colour(Colour which, const glm::vec3& rgb) override {
        (which == Colour::Ambient ? current->ambient : which == Colour::Diffuse ? current->diffuse : current->specular) = rgb;
    }
    void value(Value which, float number) override {
        if (which == Value::Shininess) current->shininess = number;
        if (which == Value::Dissolve) current->dissolve = number;
    }
    void illum(int model) override { current->illum = model; }
    void map(Map, bool, bool, const std::string&, const std::string&) override { ADD_FAILURE() << "no maps written"; }
    void shader(const std::string& vertex, const std::string& fragment, const std::string& geometry) override {
        current->program = vertex + "," + fragment + "," + geometry;
    }

    std::map<std::string, Fields> materials;
    Fields* current = nullptr;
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

TEST(ModelWriterTest, ObjReadsBackAsOneRunPerPartWithTrianglesClockwise) {
    const struct {
        const char* name;
        bool textured;
        std::vector<std::string> runs; // the reader turns faces with normals round, back to the mesh's order
    } cases[] = {
        {"normals only", false, {"", "1/0/1 3/0/3 2/0/2", "1/0/1 4/0/4 3/0/3"}},
        {"texture vertices too", true, {"", "1/1/1 3/3/3 2/2/2", "1/1/1 4/4/4 3/3/3"}},
    };
    vex::testing::ScopedWorkDir work;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path path = work.path() / "square.obj";
        ASSERT_TRUE(tools::writeObj(path, "a square", "squares", square(row.textured)));
        const std::string text = readFile(path);
        EXPECT_EQ(text.substr(0, 30), "# a square\nmtllib squares.mtl\n");

        RecordedModel model;
        ASSERT_EQ(vex::loader::ObjParser(text, path.string(), model).parse(), vex::loader::kParsed);
        EXPECT_EQ(model.requests, (std::vector<std::string>{"mtllib squares", "usemtl red", "usemtl blue"}));
        EXPECT_EQ(model.runs, row.runs);
        EXPECT_EQ(model.vertices, 4);
        EXPECT_EQ(model.textureVertices, row.textured ? 4 : 0);
        ASSERT_EQ(model.normals.size(), 4u);
        EXPECT_EQ(model.normals[2], glm::vec3(0, 0, 1));
    }
}

TEST(ModelWriterTest, MtlReadsBackWithItsColoursAndShader) {
    vex::testing::ScopedWorkDir work;
    const std::filesystem::path path = work.path() / "squares.mtl";
    ASSERT_TRUE(tools::writeMtl(path, "squares",
                                {{"red", {0.3f, 0, 0}, {1, 0, 0}, glm::vec3(0.35f), 40.0f},
                                 {"sky", {0.1f, 0.2f, 0.3f}, {0.25f, 0.5f, 0.75f}, glm::vec3(0.3f), 24.0f, "sky"}}));

    RecordedMaterials read;
    testing::internal::CaptureStderr();
    ASSERT_EQ(vex::loader::MaterialParser(readFile(path), path.string(), read).parse(), vex::loader::kParsed);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    ASSERT_EQ(read.materials.size(), 2u);
    const RecordedMaterials::Fields& sky = read.materials.at("sky");
    EXPECT_EQ(sky.ambient, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(sky.diffuse, glm::vec3(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(sky.specular, glm::vec3(0.3f));
    EXPECT_EQ(sky.shininess, 24.0f);
    EXPECT_EQ(sky.dissolve, 1.0f);
    EXPECT_EQ(sky.illum, 2);
    EXPECT_EQ(sky.program, "sky,sky,");
    EXPECT_EQ(read.materials.at("red").shininess, 40.0f);
    EXPECT_EQ(read.materials.at("red").program, "toon,toon,");
}

TEST(ModelWriterTest, UnwritableFolderIsReported) {
    const std::filesystem::path nowhere = "/nonexistent-folder/square";
    EXPECT_FALSE(tools::writeObj(nowhere.string() + ".obj", "a square", "squares", square(false)));
    EXPECT_FALSE(tools::writeMtl(nowhere.string() + ".mtl", "squares", {}));
}

} // namespace
