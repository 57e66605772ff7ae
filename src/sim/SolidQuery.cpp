#include "sim/SolidQuery.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vex::sim {

namespace {

// The height of the triangle's plane over (x, y) when its footprint holds that point.
std::optional<float> heightOver(const std::array<glm::vec3, 3>& t, float x, float y) {
    const float ax = t[0].x, ay = t[0].y, bx = t[1].x - ax, by = t[1].y - ay, cx = t[2].x - ax, cy = t[2].y - ay;
    const float area = bx * cy - by * cx;
    if (std::fabs(area) < 1e-12f) return std::nullopt; // seen edge-on from above: a wall
    const float px = x - ax, py = y - ay;
    const float u = (px * cy - py * cx) / area, v = (bx * py - by * px) / area;
    if (u < 0.0f || v < 0.0f || u + v >= 1.0f) return std::nullopt;
    return t[0].z + u * (t[1].z - t[0].z) + v * (t[2].z - t[0].z);
}

} // namespace

SolidQuery::SolidQuery(std::vector<std::array<glm::vec3, 3>> solids, float spacing)
    : triangles(std::move(solids)), cell(spacing) {
    if (triangles.empty()) return;
    low = glm::vec3(std::numeric_limits<float>::max());
    high = -low;
    for (const auto& t : triangles)
        for (const glm::vec3& corner : t) {
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
    columns = static_cast<int>((high.x - low.x) / cell) + 1;
    rows = static_cast<int>((high.y - low.y) / cell) + 1;
    buckets.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (size_t i = 0; i < triangles.size(); ++i) {
        const auto& t = triangles[i];
        glm::vec3 tLow = glm::min(glm::min(t[0], t[1]), t[2]), tHigh = glm::max(glm::max(t[0], t[1]), t[2]);
        int c0 = static_cast<int>((tLow.x - low.x) / cell), c1 = static_cast<int>((tHigh.x - low.x) / cell);
        int r0 = static_cast<int>((tLow.y - low.y) / cell), r1 = static_cast<int>((tHigh.y - low.y) / cell);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) buckets[static_cast<size_t>(r * columns + c)].push_back(static_cast<int>(i));
    }
}

const std::vector<int>* SolidQuery::bucket(float x, float y) const {
    if (buckets.empty() || x < low.x || y < low.y || x > high.x || y > high.y) return nullptr;
    int c = std::min(static_cast<int>((x - low.x) / cell), columns - 1);
    int r = std::min(static_cast<int>((y - low.y) / cell), rows - 1);
    return &buckets[static_cast<size_t>(r * columns + c)];
}

int SolidQuery::crossingsAbove(const glm::vec3& point) const {
    // The ray passes a hair beside the point: through a shared edge or corner it would count both or
    // neither of the triangles there.
    const float x = point.x + 1.37e-5f, y = point.y + 0.71e-5f;
    const std::vector<int>* near = bucket(x, y);
    if (near == nullptr) return 0;
    int count = 0;
    for (int i : *near)
        if (std::optional<float> z = heightOver(triangles[static_cast<size_t>(i)], x, y); z && *z > point.z) ++count;
    return count;
}

float SolidQuery::heightAt(float x, float y) const {
    float top = low.z;
    if (const std::vector<int>* near = bucket(x, y))
        for (int i : *near)
            if (std::optional<float> z = heightOver(triangles[static_cast<size_t>(i)], x, y)) top = std::max(top, *z);
    return top;
}

} // namespace vex::sim
