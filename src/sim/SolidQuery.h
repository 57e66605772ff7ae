// Which side of a level's static geometry a point lies on: the triangles of its static meshes in world
// space, bucketed on a grid over the ground plane, and the crossings of a vertical ray from the point
// upwards. An odd count means the point is enclosed (inside a rock or tree) or under the ground.
#pragma once

#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace vex::sim {

class SolidQuery {
public:
    // triangles: three world-space corners each. cell: the grid's spacing on x and y.
    explicit SolidQuery(std::vector<std::array<glm::vec3, 3>> triangles, float cell = 0.1f);

    // Triangles above the point whose footprint holds it.
    int crossingsAbove(const glm::vec3& point) const;
    bool encloses(const glm::vec3& point) const { return crossingsAbove(point) % 2 == 1; }
    // The height of the highest surface whose footprint holds (x, y), or lowest() where there is none.
    float heightAt(float x, float y) const;
    float lowest() const { return low.z; }

private:
    const std::vector<int>* bucket(float x, float y) const;

    std::vector<std::array<glm::vec3, 3>> triangles;
    float cell;
    glm::vec3 low{0.0f}, high{0.0f};
    int columns = 0, rows = 0;
    std::vector<std::vector<int>> buckets;
};

} // namespace vex::sim
