// Which side of the static geometry a point is on: a closed box encloses what is inside it, a ground
// sheet what is below it, and a point under a box's overhang (or beside it) is free.
#include "sim/SolidQuery.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using vex::sim::SolidQuery;
using Triangle = std::array<glm::vec3, 3>;

namespace {

void quad(std::vector<Triangle>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    out.push_back({a, b, c});
    out.push_back({a, c, d});
}

// A unit box from (0, 0, 1) to (1, 1, 2) and a ground sheet at z = 0 from -2 to 3.
std::vector<Triangle> scene() {
    std::vector<Triangle> t;
    quad(t, {-2, -2, 0}, {3, -2, 0}, {3, 3, 0}, {-2, 3, 0});
    const glm::vec3 lo(0, 0, 1), hi(1, 1, 2);
    quad(t, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z});
    quad(t, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});
    quad(t, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}); // sides: seen edge-on
    quad(t, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});
    return t;
}

TEST(SolidQueryTest, CountsTheSurfacesAbove) {
    const SolidQuery solids(scene());
    struct Row {
        const char* name;
        glm::vec3 point;
        bool enclosed;
    };
    for (const Row& row : {Row{"inside the box", {0.3f, 0.6f, 1.5f}, true},
                           Row{"on the ground under the box", {0.3f, 0.6f, 0.5f}, false},
                           Row{"below the ground", {0.3f, 0.6f, -0.1f}, true},
                           Row{"below the ground beside the box", {2.0f, 2.0f, -0.1f}, true},
                           Row{"above everything", {0.3f, 0.6f, 2.5f}, false},
                           Row{"beside the box", {1.5f, 0.5f, 1.5f}, false},
                           Row{"beyond the ground", {5.0f, 5.0f, -1.0f}, false}}) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(solids.encloses(row.point), row.enclosed);
    }
}

TEST(SolidQueryTest, TheHeightIsTheHighestSurfaceOverThePoint) {
    const SolidQuery solids(scene());
    EXPECT_FLOAT_EQ(solids.heightAt(0.5f, 0.5f), 2.0f);
    EXPECT_FLOAT_EQ(solids.heightAt(2.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(solids.heightAt(9.0f, 9.0f), solids.lowest());
}

} // namespace
