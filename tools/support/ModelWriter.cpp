#include "support/ModelWriter.h"

#include <cstdio>

namespace tools {

namespace {

// Closes the file and tells whether everything written reached it.
bool finish(std::FILE* file) {
    const bool failed = std::ferror(file) != 0;
    return std::fclose(file) == 0 && !failed;
}

} // namespace

bool writeObj(const std::filesystem::path& path, const std::string& comment, const std::string& library,
              const Mesh& mesh) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fprintf(file, "# %s\nmtllib %s.mtl\n", comment.c_str(), library.c_str());
    for (const glm::vec3& p : mesh.positions) std::fprintf(file, "v %.5f %.5f %.5f\n", p.x, p.y, p.z);
    for (const glm::vec2& t : mesh.textureVertices) std::fprintf(file, "vt %.5f %.5f\n", t.x, t.y);
    for (const glm::vec3& n : mesh.normals) std::fprintf(file, "vn %.5f %.5f %.5f\n", n.x, n.y, n.z);
    const bool textured = !mesh.textureVertices.empty();
    for (const Mesh::Part& part : mesh.parts) {
        std::fprintf(file, "usemtl %s\n", part.material.c_str());
        for (const auto& t : part.triangles) {
            std::fputc('f', file);
            for (int index : {t[0] + 1, t[2] + 1, t[1] + 1}) {
                if (textured)
                    std::fprintf(file, " %d/%d/%d", index, index, index);
                else
                    std::fprintf(file, " %d//%d", index, index);
            }
            std::fputc('\n', file);
        }
    }
    return finish(file);
}

bool writeMtl(const std::filesystem::path& path, const std::string& comment, const std::vector<Material>& materials) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fprintf(file, "# %s\n", comment.c_str());
    for (const Material& m : materials) {
        std::fprintf(file,
                     "newmtl %s\nKa %.3f %.3f %.3f\nKd %.3f %.3f %.3f\nKs %.3f %.3f %.3f\nNs %g\nd 1\nillum 2\n"
                     "shader(%s)\n\n",
                     m.name.c_str(), m.ambient.x, m.ambient.y, m.ambient.z, m.diffuse.x, m.diffuse.y, m.diffuse.z,
                     m.specular.x, m.specular.y, m.specular.z, m.shininess, m.program.c_str());
    }
    return finish(file);
}

} // namespace tools
