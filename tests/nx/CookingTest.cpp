// Cooking: the bytes written are the bytes mesh creation reads back, and degenerate hulls fail.
#include "NxTestWorld.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace vex::testing {
namespace {

// Keeps every byte stored and reads them back in order, counting what was read.
class RecordingStream : public NxStream {
public:
    NxU8 readByte() const override { return take<NxU8>(); }
    NxU16 readWord() const override { return take<NxU16>(); }
    NxU32 readDword() const override { return take<NxU32>(); }
    NxF32 readFloat() const override { return take<NxF32>(); }
    NxF64 readDouble() const override { return take<NxF64>(); }
    void readBuffer(void* buffer, NxU32 size) const override {
        if (cursor + size > bytes.size()) { overrun = true; return; }
        std::memcpy(buffer, bytes.data() + cursor, size);
        cursor += size;
    }
    NxStream& storeByte(NxU8 b) override { return storeBuffer(&b, 1); }
    NxStream& storeWord(NxU16 w) override { return storeBuffer(&w, 2); }
    NxStream& storeDword(NxU32 d) override { return storeBuffer(&d, 4); }
    NxStream& storeFloat(NxF32 f) override { return storeBuffer(&f, 4); }
    NxStream& storeDouble(NxF64 f) override { return storeBuffer(&f, 8); }
    NxStream& storeBuffer(const void* buffer, NxU32 size) override {
        const auto* p = static_cast<const NxU8*>(buffer);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }

    std::vector<NxU8> bytes;
    mutable size_t cursor = 0;
    mutable bool overrun = false;

private:
    template <typename T>
    T take() const {
        T value{};
        readBuffer(&value, sizeof value);
        return value;
    }
};

class Cooking : public NxWorld {};

TEST_F(Cooking, TriangleMeshRoundTripReadsExactlyTheBytesWritten) {
    MeshData mesh = gridFloor(0, 0, 2, 1, 0, 0.5f);
    NxTriangleMeshDesc desc;
    desc.numVertices = static_cast<NxU32>(mesh.points.size() / 3);
    desc.numTriangles = static_cast<NxU32>(mesh.triangles.size() / 3);
    desc.pointStrideBytes = 12;
    desc.triangleStrideBytes = 12;
    desc.points = mesh.points.data();
    desc.triangles = mesh.triangles.data();
    RecordingStream stream;
    ASSERT_TRUE(NxCookTriangleMesh(desc, stream));
    EXPECT_EQ(stream.bytes.size(), 20 + mesh.points.size() * 4 + mesh.triangles.size() * 4);
    EXPECT_EQ(std::string(stream.bytes.begin(), stream.bytes.begin() + 4), "GNXM");
    NxTriangleMesh* created = sdk->createTriangleMesh(stream);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(stream.cursor, stream.bytes.size());
    EXPECT_FALSE(stream.overrun);
    EXPECT_EQ(created->getNbVertices(), desc.numVertices);
    EXPECT_EQ(created->getNbTriangles(), desc.numTriangles);
}

TEST_F(Cooking, ConvexRoundTripReadsExactlyTheBytesWritten) {
    std::vector<float> points = boxCorners(0, 0, 0, 1, 2, 3);
    points.insert(points.end(), {0.5f, 1, 1.5f}); // inside: not a hull vertex
    NxConvexMeshDesc desc;
    desc.numVertices = static_cast<NxU32>(points.size() / 3);
    desc.pointStrideBytes = 12;
    desc.points = points.data();
    desc.flags = NX_CF_COMPUTE_CONVEX;
    RecordingStream stream;
    ASSERT_TRUE(NxCookConvexMesh(desc, stream));
    EXPECT_EQ(stream.bytes.size(), 16u + 8 * 12);
    NxConvexMesh* created = sdk->createConvexMesh(stream);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(stream.cursor, stream.bytes.size());
    EXPECT_EQ(created->getNbVertices(), 8u);
    EXPECT_NEAR(created->getVolume(), 6.0f, 1e-4);
}

TEST_F(Cooking, MeshCreationRefusesBytesThatAreNoCookedMesh) {
    RecordingStream stream;
    stream.storeDword(0x12345678).storeDword(1).storeDword(1);
    EXPECT_EQ(sdk->createTriangleMesh(stream), nullptr);
}

TEST_F(Cooking, TriangleIndexOutOfRangeFails) {
    std::vector<float> points = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::vector<NxU32> triangles = {0, 1, 3};
    NxTriangleMeshDesc desc;
    desc.numVertices = 3;
    desc.numTriangles = 1;
    desc.pointStrideBytes = 12;
    desc.triangleStrideBytes = 12;
    desc.points = points.data();
    desc.triangles = triangles.data();
    RecordingStream stream;
    EXPECT_FALSE(NxCookTriangleMesh(desc, stream));
}

TEST_F(Cooking, NothingCooksWhileCookingIsClosed) {
    NxCloseCooking();
    std::vector<float> points = boxCorners(0, 0, 0, 1, 1, 1);
    NxConvexMeshDesc desc;
    desc.numVertices = 8;
    desc.pointStrideBytes = 12;
    desc.points = points.data();
    desc.flags = NX_CF_COMPUTE_CONVEX;
    RecordingStream stream;
    EXPECT_FALSE(NxCookConvexMesh(desc, stream));
    EXPECT_TRUE(stream.bytes.empty());
}

// A lumpy ball as a game model hands its hull to cooking: every triangle's corners, so each point
// comes several times.
std::vector<float> lumpyBall(float x, float y, float z, float radius) {
    constexpr int kRings = 7, kSegments = 11;
    auto point = [&](int ring, int segment) {
        const float theta = 3.14159265f * ring / kRings, phi = 6.2831853f * segment / kSegments;
        const float r = radius * (1 + 0.3f * std::sin(3 * theta) * std::cos(2 * phi));
        return std::array<float, 3>{x + r * std::sin(theta) * std::cos(phi), y + 0.7f * r * std::sin(theta) * std::sin(phi),
                                    z + r * std::cos(theta)};
    };
    MeshData mesh;
    for (int ring = 0; ring < kRings; ++ring)
        for (int segment = 0; segment < kSegments; ++segment)
            mesh.quad(point(ring, segment), point(ring + 1, segment), point(ring + 1, segment + 1), point(ring, segment + 1));
    return mesh.points;
}

// Two scenes alike but for how the hulls were cooked: on the spot in the first, worked out ahead in the
// second. The bodies must be the same to the last bit, and so must everything they do.
TEST_F(Cooking, HullsWorkedOutAheadMakeTheSameBodiesAsHullsCookedOnTheSpot) {
    const std::vector<std::vector<float>> hulls = {lumpyBall(0.3f, -0.2f, 0.3f, 0.08f),
                                                   lumpyBall(-0.2f, 0.1f, 0.5f, 0.05f),
                                                   boxCorners(0.0f, 0.4f, 0.02f, 0.03f, 0.45f, 0.3f)};
    NxSceneDesc sceneDesc;
    sceneDesc.gravity = NxVec3(0, 0, -5);
    NxScene* scenes[2] = {scene, sdk->createScene(sceneDesc)};
    ASSERT_NE(scenes[1], nullptr);
    std::vector<NxConvexMeshDesc> descs(hulls.size());
    for (size_t i = 0; i < hulls.size(); ++i) {
        descs[i].numVertices = static_cast<NxU32>(hulls[i].size() / 3);
        descs[i].pointStrideBytes = 12;
        descs[i].points = hulls[i].data();
        descs[i].flags = NX_CF_COMPUTE_CONVEX;
    }
    std::vector<NxActor*> bodies[2];
    std::vector<NxU8> cooked[2];
    for (int ahead = 0; ahead < 2; ++ahead) {
        scenes[ahead]->setTiming(1.0f / 60.0f, 8, NX_TIMESTEP_VARIABLE);
        NxScene* const previous = scene;
        scene = scenes[ahead];
        addMesh(gridFloor(-1, -1, 1, 1, 0, 0.25f));
        scene = previous;
        if (ahead) NxPrecookConvexMeshes(descs.data(), static_cast<NxU32>(descs.size()));
        for (const NxConvexMeshDesc& desc : descs) {
            RecordingStream stream;
            ASSERT_TRUE(NxCookConvexMesh(desc, stream));
            cooked[ahead].insert(cooked[ahead].end(), stream.bytes.begin(), stream.bytes.end());
            NxConvexShapeDesc shape;
            shape.meshData = sdk->createConvexMesh(stream);
            ASSERT_NE(shape.meshData, nullptr);
            NxBodyDesc body;
            body.angularDamping = 0.75f;
            // Thrown down, faster a step than the ball inside them: swept with that ball, which the
            // hull's faces size.
            body.linearVelocity = NxVec3(0, 0, -30);
            NxActorDesc actor;
            actor.shapes.pushBack(&shape);
            actor.body = &body;
            actor.density = 1;
            bodies[ahead].push_back(scenes[ahead]->createActor(actor));
            ASSERT_NE(bodies[ahead].back(), nullptr);
        }
    }
    EXPECT_EQ(cooked[0], cooked[1]);
    auto pose = [](const NxActor* actor) {
        std::array<float, 16> columns{};
        actor->getGlobalPose().getColumnMajor44(columns.data());
        return columns;
    };
    const std::array<float, 16> start = pose(bodies[0][0]);
    for (size_t i = 0; i < hulls.size(); ++i) EXPECT_EQ(bodies[0][i]->getMass(), bodies[1][i]->getMass()) << "body " << i;
    // They land on the seams of the floor, bounce, roll and topple: any difference in a shape shows.
    for (int step = 0; step < 150; ++step) {
        for (NxScene* each : scenes) {
            each->simulate(1.0f / 60.0f);
            each->flushStream();
            each->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
        for (size_t i = 0; i < hulls.size(); ++i)
            ASSERT_EQ(pose(bodies[0][i]), pose(bodies[1][i])) << "body " << i << " after step " << step;
    }
    EXPECT_NE(pose(bodies[0][0]), start);
    sdk->releaseScene(*scenes[1]);
}

struct HullCase {
    const char* name;
    std::vector<float> points;
    bool cooks;
};

void PrintTo(const HullCase& c, std::ostream* out) { *out << c.name; }

class HullCooking : public NxWorld, public ::testing::WithParamInterface<HullCase> {};

TEST_P(HullCooking, DegenerateHullsFail) {
    const HullCase& c = GetParam();
    NxConvexMeshDesc desc;
    desc.numVertices = static_cast<NxU32>(c.points.size() / 3);
    desc.pointStrideBytes = 12;
    desc.points = c.points.data();
    desc.flags = NX_CF_COMPUTE_CONVEX;
    // On the spot, and with the hull worked out ahead.
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "worked out ahead" : "on the spot");
        if (ahead) NxPrecookConvexMeshes(&desc, 1);
        RecordingStream stream;
        // A single point is refused by the descriptor already; the rest by the hull.
        EXPECT_EQ(desc.isValid() && NxCookConvexMesh(desc, stream), c.cooks);
        EXPECT_EQ(stream.bytes.empty(), !c.cooks);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HullCooking,
    ::testing::Values(HullCase{"OnePoint", {1, 2, 3}, false},
                      HullCase{"ThreeTimesTheSamePoint", {1, 2, 3, 1, 2, 3, 1, 2, 3}, false},
                      HullCase{"CollinearPoints", {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, false},
                      HullCase{"FlatQuad", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, false},
                      HullCase{"TinyTetrahedron", {0, 0, 0, 5e-4f, 0, 0, 0, 5e-4f, 0, 0, 0, 5e-4f}, false},
                      HullCase{"CentimetreCube", boxCorners(0, 0, 0, 0.01f, 0.01f, 0.01f), true},
                      HullCase{"Tetrahedron", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vex::testing
