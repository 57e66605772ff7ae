// Preparing read geometry for drawing, without a window: winding, box, flattening, filled gaps.
#include "loader/ModelBuilder.h"
#include "loader/ObjParser.h"
#include "scenegraph/ModelGeometry.h"
#include "scenegraph/SubModelGeometry.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using vex::loader::ModelBuilder;
using vex::loader::ObjParser;
using vex::scenegraph::ModelGeometry;
using vex::scenegraph::SubModelGeometry;

namespace {

// The model builder, with no libraries and material switches that take no material.
class PlainModelBuilder : public ModelBuilder {
public:
    using ModelBuilder::ModelBuilder;
    void materialLibrary(const std::string&) override {}

protected:
    void applyMaterial(SubModelGeometry&, const std::string&) override {}
};

// Reads the text (no materials) and prepares the model; its first part is returned through `part`.
struct Prepared {
    ModelGeometry model;
    std::string log;
    explicit Prepared(const std::string& obj, bool front = false) {
        PlainModelBuilder builder(model);
        ObjParser(obj, "test.obj", builder).parse();
        if (front) model.markFront();
        testing::internal::CaptureStderr();
        model.prepare();
        log = testing::internal::GetCapturedStderr();
    }
    const SubModelGeometry& part() const { return *model.subModels().at(0); }
};

const char* const kTriangleLists = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvt 0 0\nvt 1 0\nvt 0 1\n";

TEST(SubModelGeometryTest, WindingIsReversedOnlyForTrianglesWithNormals) {
    const struct {
        const char* name;
        const char* face;
        bool front;
        std::vector<glm::vec3> order;
    } cases[] = {
        {"normals: second and third corner exchanged", "f 1//1 2//1 3//1", false, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}},
        {"marked front: order kept", "f 1//1 2//1 3//1", true, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {"no normals: order kept", "f 1 2 3", false, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Prepared prepared(std::string(kTriangleLists) + row.face, row.front);
        EXPECT_EQ(prepared.part().vertices, row.order);
    }
}

TEST(SubModelGeometryTest, QuadWithAllAttributesFlattensToSixCorners) {
    Prepared prepared("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
                      "f 1/1/1 2/2/1 3/3/1 4/4/1\n");
    const SubModelGeometry& part = prepared.part();
    EXPECT_EQ(prepared.log, "[INFO]      6 vertices.\n[INFO]      6 texvertices.\n[INFO]      6 normals.\n");
    EXPECT_EQ(part.textureVertices.size(), 6u);
    EXPECT_EQ(part.normals.size(), 6u);
    EXPECT_TRUE(part.corners.empty());
    // Both triangles reversed, corner by corner the texture vertex follows its vertex.
    EXPECT_EQ(part.vertices, (std::vector<glm::vec3>{{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
    EXPECT_EQ(part.textureVertices, (std::vector<glm::vec2>{{0, 0}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(part.boxMin, glm::vec3(0, 0, 0));
    EXPECT_EQ(part.boxMax, glm::vec3(1, 1, 0));
}

TEST(SubModelGeometryTest, BoxOfNegativeVerticesStaysNegative) {
    Prepared prepared("v -3 -2 -1\nv -1 -5 -2\nv -2 -1 -4\nf 1 2 3\n");
    EXPECT_EQ(prepared.part().boxMin, glm::vec3(-3, -5, -4));
    EXPECT_EQ(prepared.part().boxMax, glm::vec3(-1, -1, -1));
}

TEST(SubModelGeometryTest, NoTextureVerticesLeavesTheListEmpty) {
    Prepared prepared(std::string(kTriangleLists) + "f 1//1 2//1 3//1\n");
    EXPECT_TRUE(prepared.part().textureVertices.empty());
    EXPECT_EQ(prepared.log, "[INFO]      3 vertices.\n[INFO]      0 texvertices.\n[INFO]      3 normals.\n");
}

TEST(SubModelGeometryTest, MixedCornersGetTheirGapsFilled) {
    const struct {
        const char* name;
        const char* faces;
        bool front;
        std::vector<glm::vec3> normals;
        std::vector<glm::vec2> textureVertices;
    } cases[] = {
        // The triangle is counter-clockwise seen from +z; unless marked front it is drawn reversed, so its
        // front faces -z, and the filled normal faces the front that is drawn.
        {"normal missing at one corner", "f 1/1/1 2/2 3/3/1", false, {{0, 0, 1}, {0, 0, 1}, {0, 0, -1}}, {{0, 0}, {0, 1}, {1, 0}}},
        {"marked front keeps the order and the normal follows", "f 1/1/1 2/2 3/3/1", true,
         {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {{0, 0}, {1, 0}, {0, 1}}},
        {"texture vertex missing at one corner", "f 1/1/1 2//1 3/3/1", false, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
         {{0, 0}, {0, 1}, {0, 0}}},
        {"one face with normals, one without", "f 1//1 2//1 3//1\nf 1 2 3", false,
         {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Prepared prepared(std::string(kTriangleLists) + row.faces, row.front);
        EXPECT_EQ(prepared.part().normals, row.normals);
        EXPECT_EQ(prepared.part().textureVertices, row.textureVertices);
        EXPECT_EQ(prepared.part().vertices.size(), row.normals.size());
    }
}

TEST(SubModelGeometryTest, SecondPrepareChangesNothing) {
    Prepared prepared(std::string(kTriangleLists) + "f 1//1 2//1 3//1\n");
    std::vector<glm::vec3> once = prepared.part().vertices;
    testing::internal::CaptureStderr();
    prepared.model.prepare();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(prepared.part().vertices, once);
}

// The shadow pass leaves out receivers whose every normal turns away from the light.
TEST(SubModelGeometryTest, MayFaceADirectionUnlessEveryNormalTurnsAway) {
    const std::string upOnly = std::string(kTriangleLists) + "f 1//1 2//1 3//1\n";
    const std::string tilted = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0.6 0 0.8\nvn -0.6 0 0.8\nvn 0 0.6 0.8\nf 1//1 2//2 3//3\n";
    const std::string noNormals = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    const struct {
        const char* name;
        const std::string& obj;
        glm::vec3 direction;
        bool faces;
    } cases[] = {
        {"normal along the direction", upOnly, {0, 0, 1}, true},
        {"normal against the direction", upOnly, {0, 0, -1}, false},
        {"normal across the direction: lit by nothing", upOnly, {1, 0, 0}, false},
        {"a slanting direction the normal leans into", upOnly, {0.9f, 0, 0.1f}, true},
        {"normals leaning apart: one leans towards a low direction", tilted, {1, 0, -0.5f}, true},
        {"normals leaning apart, all turned from below", tilted, {0, 0, -1}, false},
        {"normals leaning apart, from below and aside", tilted, {0.3f, 0.3f, -1}, false},
        {"no normals: any direction may be faced", noNormals, {0, 0, -1}, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Prepared prepared(row.obj);
        EXPECT_EQ(prepared.part().mayFace(row.direction), row.faces);
    }
    EXPECT_TRUE(SubModelGeometry().mayFace({0, 0, -1})) << "before prepare every direction may be faced";
}

TEST(ModelGeometryTest, WorldBoxBoundsEveryPartUnderItsMatrix) {
    ModelGeometry model;
    PlainModelBuilder builder(model);
    ObjParser("v 0 0 0\nv 1 2 3\nv 1 0 0\nf 1 2 3\nusemtl a\nusemtl b\nv -4 0 0\nf 1 2 4\n", "test.obj", builder).parse();
    model.prepare();
    glm::mat4 shift = glm::translate(glm::mat4(1.0f), {10, 0, 0});
    model.setModelMatrix(&shift);
    EXPECT_EQ(model.worldBox(), (std::array<float, 6>{6, 0, 0, 11, 2, 3}));
    EXPECT_EQ(model.vertexCount(), 6);
    // Stood up as the level stands the creature (model -y up): the height is the parts' whole y range.
    glm::mat4 upright(glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, -1, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 0, 1));
    model.setModelMatrix(&upright);
    EXPECT_EQ(model.worldBox(), (std::array<float, 6>{-4, 0, -2, 1, 3, 0}));
}

} // namespace
