#include "support/Mesh.h"

#include <glm/geometric.hpp>

namespace tools {

int Mesh::vertex(glm::vec3 position, glm::vec3 normal) {
    positions.push_back(position);
    normals.push_back(glm::normalize(normal));
    return static_cast<int>(positions.size()) - 1;
}

Mesh::Part& Mesh::part(const std::string& material) {
    for (Part& existing : parts)
        if (existing.material == material) return existing;
    parts.push_back({material, {}});
    return parts.back();
}

void Mesh::triangle(int a, int b, int c, const std::string& material) { part(material).triangles.push_back({a, b, c}); }

void Mesh::quad(int a, int b, int c, int d, const std::string& material) {
    Part& into = part(material);
    into.triangles.push_back({a, b, c});
    into.triangles.push_back({a, c, d});
}

void Mesh::append(const Mesh& other) {
    const int offset = static_cast<int>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    textureVertices.insert(textureVertices.end(), other.textureVertices.begin(), other.textureVertices.end());
    for (const Part& from : other.parts) {
        Part& into = part(from.material);
        for (const auto& t : from.triangles) into.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
    }
}

} // namespace tools
