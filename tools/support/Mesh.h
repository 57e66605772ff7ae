// A generated model before it is written: positions with their normals (and texture vertices when the
// model has them) at one index per vertex, and the triangles of each material in the order they are
// written.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <string>
#include <vector>

namespace tools {

class Mesh {
public:
    struct Part {
        std::string material;
        // 0-based vertex indices, counter-clockwise as seen from the side the normals point to.
        std::vector<std::array<int, 3>> triangles;
    };

    std::vector<glm::vec3> positions, normals;
    // Empty, or one per position.
    std::vector<glm::vec2> textureVertices;
    std::vector<Part> parts;

    // Adds a vertex with its normal (normalised here); returns its index.
    int vertex(glm::vec3 position, glm::vec3 normal);
    // The part of that material, made at the end of the list on first use.
    Part& part(const std::string& material);
    void triangle(int a, int b, int c, const std::string& material);
    // Two triangles (a, b, c) and (a, c, d).
    void quad(int a, int b, int c, int d, const std::string& material);
    // Adds the other mesh's vertices and triangles, which keep their materials.
    void append(const Mesh& other);
};

} // namespace tools
