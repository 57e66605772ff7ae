// Writes generated models as the game reads them: an OBJ file per mesh and MTL libraries of materials
// drawn with the game's shader programs.
#pragma once

#include "support/Mesh.h"

#include <glm/vec3.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct Material {
    std::string name;
    glm::vec3 ambient, diffuse, specular;
    float shininess;
    std::string program = "toon"; // vertex and fragment shader of that name
};

// "<comment>", "mtllib <library>.mtl", then positions, texture vertices and normals (%.5f), then each
// part as "usemtl" and its faces. Faces carry normals, so the model reader turns them round: each
// triangle is written clockwise. False when the file cannot be written.
bool writeObj(const std::filesystem::path& path, const std::string& comment, const std::string& library,
              const Mesh& mesh);

// "<comment>", then per material newmtl, Ka, Kd, Ks (%.3f), Ns, d 1, illum 2 and its shader statement.
bool writeMtl(const std::filesystem::path& path, const std::string& comment, const std::vector<Material>& materials);

} // namespace tools
