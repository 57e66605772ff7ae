// The part two eight-cornered solids share: boxes, turned boxes and a camera's view volume.
#include "scenegraph/Hexahedron.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

using vex::scenegraph::Hexahedron;

namespace {

Hexahedron cube(glm::dvec3 low, glm::dvec3 high) {
    std::array<glm::dvec3, 8> corners;
    for (int i = 0; i < 8; ++i) corners[i] = {i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z};
    return Hexahedron(corners);
}

struct Bounds {
    glm::dvec3 low{1e300}, high{-1e300};
};

Bounds boundsOf(const Hexahedron::Points& points) {
    Bounds bounds;
    for (const glm::dvec3& point : points) {
        bounds.low = glm::min(bounds.low, point);
        bounds.high = glm::max(bounds.high, point);
    }
    return bounds;
}

void expectBounds(const Hexahedron::Points& points, glm::dvec3 low, glm::dvec3 high, double tolerance) {
    ASSERT_FALSE(points.empty());
    const Bounds bounds = boundsOf(points);
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(::testing::Message() << "axis " << axis);
        EXPECT_NEAR(bounds.low[axis], low[axis], tolerance);
        EXPECT_NEAR(bounds.high[axis], high[axis], tolerance);
    }
}

TEST(HexahedronTest, CommonPartOfBoxes) {
    const double root2 = std::sqrt(2.0);
    // The square from -1 to 1 turned by 45 degrees about z: a diamond with its corners at +-sqrt(2).
    std::array<glm::dvec3, 8> diamond;
    for (int i = 0; i < 8; ++i) {
        const double x = i & 1 ? 1.0 : -1.0, y = i & 2 ? 1.0 : -1.0;
        diamond[i] = {(x - y) / root2, (x + y) / root2, i & 4 ? 1.0 : -1.0};
    }
    const struct {
        const char* name;
        Hexahedron a, b;
        glm::dvec3 low, high;
    } cases[] = {
        {"overlapping corners", cube({0, 0, 0}, {2, 2, 2}), cube({1, 1, 1}, {3, 3, 3}), {1, 1, 1}, {2, 2, 2}},
        {"one inside the other", cube({-5, -5, -5}, {5, 5, 5}), cube({1, -2, 0}, {2, -1, 4}), {1, -2, 0}, {2, -1, 4}},
        {"a slab through a box", cube({0, 0, 0}, {4, 4, 4}), cube({-9, 1, -9}, {9, 1.5, 9}), {0, 1, 0}, {4, 1.5, 4}},
        // Only the diamond's right tip reaches past x = 1: a triangle from x = 1 to sqrt(2).
        {"the tip of a turned box", Hexahedron(diamond), cube({1, -3, -3}, {3, 3, 3}), {1, 1 - root2, -1},
         {root2, root2 - 1, 1}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        expectBounds(test.a.intersection(test.b), test.low, test.high, 1e-9);
        expectBounds(test.b.intersection(test.a), test.low, test.high, 1e-9);
    }
}

TEST(HexahedronTest, SolidsApartShareNothing) {
    EXPECT_TRUE(cube({0, 0, 0}, {1, 1, 1}).intersection(cube({2, 0, 0}, {3, 1, 1})).empty());
    // A slab between x + y = 2.5 and 3, whose box overlaps the unit cube while the slab stays clear of it.
    std::array<glm::dvec3, 8> slab;
    for (int i = 0; i < 8; ++i) {
        const double sum = i & 1 ? 3.0 : 2.5, across = i & 2 ? 2.0 : -2.0;
        slab[i] = {sum / 2 + across, sum / 2 - across, i & 4 ? 1.0 : 0.0};
    }
    EXPECT_TRUE(cube({0, 0, 0}, {1, 1, 1}).intersection(Hexahedron(slab)).empty());
    EXPECT_FALSE(cube({0, 0, 0}, {1.5, 1.5, 1}).intersection(Hexahedron(slab)).empty());
}

TEST(HexahedronTest, ViewVolumeCutsAFloorToWhatTheCameraSees) {
    // From the origin down -z with a 90 degree view: at depth d the view reaches d to each side.
    const glm::mat4 camera = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 10.0f);
    const Hexahedron volume = Hexahedron::viewVolume(camera);
    EXPECT_NEAR(volume.corners()[0].x, -1.0, 1e-5);
    EXPECT_NEAR(volume.corners()[0].z, -1.0, 1e-5);
    EXPECT_NEAR(volume.corners()[7].x, 10.0, 1e-4);
    EXPECT_NEAR(volume.corners()[7].z, -10.0, 1e-4);

    expectBounds(volume.intersection(cube({-100, -100, -5}, {100, 100, -3})), {-5, -5, -5}, {5, 5, -3}, 1e-4);
    // A flat floor, as a pond's box is: widened, it still has a part in view.
    const glm::mat4 down = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -4.0f});
    expectBounds(volume.intersection(Hexahedron::box(down, {-50, -50, 0}, {50, 50, 0})), {-4, -4, -4}, {4, 4, -4},
                 0.02);
    // Behind the camera and beyond the far plane nothing is seen.
    EXPECT_TRUE(volume.intersection(cube({-1, -1, 0.5}, {1, 1, 3})).empty());
    EXPECT_TRUE(volume.intersection(cube({-1, -1, -30}, {1, 1, -11})).empty());
}

} // namespace
