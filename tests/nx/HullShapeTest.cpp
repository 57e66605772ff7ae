// The hull shape's support climbs the hull's edges: whatever the direction and whatever it was asked
// before, it answers a point as far along it as the farthest of all points, and its bounding box is
// the one Bullet's own hull shape of the same points gives.
#include "NxTestWorld.h"

#include "nx/BtConvexMesh.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <cmath>
#include <random>
#include <string>

namespace vex::testing {
namespace {

using nx::BtConvexMesh;
using nx::BtHullShape;
using nx::HullGraph;

// n points spread evenly over an ellipsoid (a golden-angle spiral): every one a vertex of the hull.
std::vector<float> ellipsoid(int n, float rx, float ry, float rz) {
    std::vector<float> points;
    for (int i = 0; i < n; ++i) {
        const float z = 1 - 2 * (i + 0.5f) / n, r = std::sqrt(1 - z * z), a = 2.3999632f * i;
        points.insert(points.end(), {rx * r * std::cos(a), ry * r * std::sin(a), rz * z});
    }
    return points;
}

// A ring of n points at each of two heights: flat faces top and bottom, many points equally far along
// the axis.
std::vector<float> prism(int n, float radius, float height) {
    std::vector<float> points;
    for (float z : {0.0f, height})
        for (int i = 0; i < n; ++i)
            points.insert(points.end(), {radius * std::cos(6.2831853f * i / n), radius * std::sin(6.2831853f * i / n), z});
    return points;
}

// Points anywhere in a box, most of them inside the hull of the rest.
std::vector<float> cloud(int n, float side) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> along(0, side);
    std::vector<float> points;
    for (int i = 0; i < 3 * n; ++i) points.push_back(along(random));
    return points;
}

struct HullShapeCase {
    const char* name;
    std::vector<float> points;
};

void PrintTo(const HullShapeCase& c, std::ostream* out) { *out << c.name; }

class HullShape : public ::testing::TestWithParam<HullShapeCase> {
protected:
    void SetUp() override {
        mesh = BtConvexMesh::build(GetParam().points);
        ASSERT_NE(mesh, nullptr);
        // Built as a body's shape is.
        shape = std::make_unique<BtHullShape>(mesh->shrunkCentred, mesh->graph);
        shape->recalcLocalAabb();
        shape->setMargin(mesh->margin);
    }

    btScalar farthestReach(const btVector3& direction) const {
        btScalar reach = -BT_LARGE_FLOAT;
        for (const btVector3& point : mesh->shrunkCentred) reach = std::max(reach, point.dot(direction));
        return reach;
    }

    // The axes, the middles and corners of the cube map's cells and the lines between them, then
    // random directions, near-repeats of the last one and its opposite, as collisions ask them.
    static std::vector<btVector3> directions() {
        std::vector<btVector3> out;
        for (int x = -4; x <= 4; ++x)
            for (int y = -4; y <= 4; ++y)
                for (int z = -4; z <= 4; ++z)
                    if (x || y || z) out.emplace_back(x * 0.25f, y * 0.25f, z * 0.25f);
        std::mt19937 random(11);
        std::normal_distribution<float> gauss;
        for (int i = 0; i < 3000; ++i) {
            btVector3 d(gauss(random), gauss(random), gauss(random));
            out.push_back(d);
            out.push_back(d + btVector3(gauss(random), gauss(random), gauss(random)) * 0.01f);
            out.push_back(-d);
        }
        return out;
    }

    std::unique_ptr<BtConvexMesh> mesh;
    std::unique_ptr<BtHullShape> shape;
};

TEST_P(HullShape, SupportReachesAsFarAsTheFarthestPoint) {
    const btScalar tolerance = 1e-7f; // float rounding; the hull of points rounded to a grid misses by 1e-6
    for (const btVector3& direction : directions()) {
        const btVector3 support = shape->localGetSupportingVertexWithoutMargin(direction);
        ASSERT_NEAR(support.dot(direction), farthestReach(direction), tolerance)
            << "direction " << direction.x() << " " << direction.y() << " " << direction.z();
        ASSERT_TRUE(std::find(mesh->shrunkCentred.begin(), mesh->shrunkCentred.end(), support) !=
                    mesh->shrunkCentred.end())
            << "the support is one of the points";
    }
}

TEST_P(HullShape, BatchedSupportGivesThePointsAndHowFarAlong) {
    std::vector<btVector3> unit = directions();
    for (btVector3& direction : unit) direction.normalize();
    std::vector<btVector3> supports(unit.size());
    shape->batchedUnitVectorGetSupportingVertexWithoutMargin(unit.data(), supports.data(), static_cast<int>(unit.size()));
    for (size_t i = 0; i < unit.size(); ++i) {
        ASSERT_NEAR(supports[i].dot(unit[i]), farthestReach(unit[i]), 1e-7f) << "direction " << i;
        ASSERT_FLOAT_EQ(supports[i][3], supports[i].dot(unit[i])) << "direction " << i;
    }
}

TEST_P(HullShape, ZeroDirectionGivesOneOfThePoints) {
    const btVector3 support = shape->localGetSupportingVertexWithoutMargin(btVector3(0, 0, 0));
    EXPECT_TRUE(std::find(mesh->shrunkCentred.begin(), mesh->shrunkCentred.end(), support) != mesh->shrunkCentred.end());
}

TEST_P(HullShape, BoundingBoxIsBulletsHullShapes) {
    btConvexHullShape bullets;
    for (const btVector3& point : mesh->shrunkCentred) bullets.addPoint(point, false);
    bullets.recalcLocalAabb();
    bullets.setMargin(mesh->margin);
    const btTransform turned(btQuaternion(btVector3(0.3f, -0.5f, 0.8f).normalized(), 0.7f), btVector3(1, -2, 0.5f));
    for (const btTransform& pose : {btTransform::getIdentity(), turned}) {
        btVector3 low, high, expectedLow, expectedHigh;
        shape->getAabb(pose, low, high);
        bullets.getAabb(pose, expectedLow, expectedHigh);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_FLOAT_EQ(low[axis], expectedLow[axis]) << "axis " << axis;
            EXPECT_FLOAT_EQ(high[axis], expectedHigh[axis]) << "axis " << axis;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hulls, HullShape,
    ::testing::Values(HullShapeCase{"FineEllipsoid", ellipsoid(500, 0.06f, 0.04f, 0.03f)},
                      HullShapeCase{"CoarseBall", ellipsoid(20, 0.05f, 0.05f, 0.05f)},
                      HullShapeCase{"Box", boxCorners(-0.1f, -0.05f, 0, 0.1f, 0.05f, 0.02f)},
                      HullShapeCase{"FlatTopPrism", prism(64, 0.05f, 0.01f)},
                      HullShapeCase{"CloudWithInnerPoints", cloud(300, 0.2f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HullGraphCells, EveryDirectionFallsInOneCellAndZeroInNone) {
    EXPECT_EQ(HullGraph::cell(btVector3(0, 0, 0)), -1);
    EXPECT_EQ(HullGraph::cell(btVector3(NAN, 0, 0)), -1);
    EXPECT_EQ(HullGraph::cell(btVector3(0, NAN, 1)), -1);
    EXPECT_EQ(HullGraph::cell(btVector3(INFINITY, 0, 1)), -1);
    std::vector<int> used(HullGraph::kCells, 0);
    std::mt19937 random(3);
    std::normal_distribution<float> gauss;
    for (int i = 0; i < 20000; ++i) {
        const int cell = HullGraph::cell(btVector3(gauss(random), gauss(random), gauss(random)));
        ASSERT_GE(cell, 0);
        ASSERT_LT(cell, HullGraph::kCells);
        ++used[cell];
    }
    for (int cell = 0; cell < HullGraph::kCells; ++cell) EXPECT_GT(used[cell], 0) << "cell " << cell;
}

} // namespace
} // namespace vex::testing
