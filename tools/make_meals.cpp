// Writes the creature and the things it eats into <gameDir>/models/: OBJ files with normals
// (clockwise as seen from outside, as the model reader expects) and one MTL library "meals" on the
// toon shader. Meals are about one unit across (their larger horizontal extent) with their base at
// z = 0, so a level scales each to roughly the size it should have. The creature's parts are written in
// the frame the level's matrix [(1,0,0,0),(0,0,-1,0),(0,1,0,0),(x,y,z,1)] turns upright (model -y is
// up, model +z is forward), so its turns about the model's -y axis are turns about the world's up axis.
#include "ToolSupport.h"
#include "support/Mesh.h"
#include "support/ModelWriter.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using tools::Mesh;
constexpr float kPi = 3.14159265f;

struct Colour {
    const char* name;
    glm::vec3 colour;
};

// Saturated, cheerful colours; the toon ramp does the shading.
const Colour kColours[] = {
    {"meal_red", {0.92f, 0.12f, 0.16f}},     {"meal_leafgreen", {0.25f, 0.75f, 0.2f}},
    {"meal_blue", {0.3f, 0.25f, 0.9f}},      {"meal_cream", {0.98f, 0.92f, 0.75f}},
    {"meal_white", {1.0f, 1.0f, 1.0f}},      {"meal_pink", {1.0f, 0.45f, 0.75f}},
    {"meal_yellow", {1.0f, 0.85f, 0.15f}},   {"meal_orange", {1.0f, 0.55f, 0.1f}},
    {"meal_brown", {0.6f, 0.35f, 0.15f}},    {"meal_gold", {1.0f, 0.78f, 0.1f}},
    {"meal_purple", {0.65f, 0.2f, 0.85f}},   {"grub_green", {0.35f, 0.85f, 0.2f}},
    {"grub_lime", {0.75f, 0.95f, 0.2f}},     {"grub_black", {0.05f, 0.05f, 0.08f}},
    {"grub_cheek", {1.0f, 0.5f, 0.55f}},     {"meal_autumn", {0.9f, 0.3f, 0.1f}},
};

// A grid of rings around the z axis: ring(i, j) gives point and normal for stack i, slice j.
template <typename Ring>
void addSurface(Mesh& mesh, const std::string& material, int stacks, int slices, Ring ring) {
    int first = static_cast<int>(mesh.positions.size());
    for (int i = 0; i <= stacks; ++i)
        for (int j = 0; j <= slices; ++j) {
            auto [p, n] = ring(i, j);
            mesh.vertex(p, n);
        }
    Mesh::Part& part = mesh.part(material);
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            int a = first + i * (slices + 1) + j, b = a + 1, c = a + slices + 1, d = c + 1;
            part.triangles.push_back({a, b, d});
            part.triangles.push_back({a, d, c});
        }
}

// Ellipsoid from the bottom pole up; zFrom/zTo (0..1 of the height) cut it, e.g. 0.5..1 for a dome.
void addEllipsoid(Mesh& mesh, const std::string& material, glm::vec3 centre, glm::vec3 radii, float zFrom = 0.0f,
                  float zTo = 1.0f, int stacks = 8, int slices = 12) {
    addSurface(mesh, material, stacks, slices, [&](int i, int j) {
        float polar = kPi * (1.0f - (zFrom + (zTo - zFrom) * i / stacks)); // pi at the bottom, 0 at the top
        float around = 2.0f * kPi * j / slices;
        glm::vec3 unit(std::sin(polar) * std::cos(around), std::sin(polar) * std::sin(around), std::cos(polar));
        return std::pair{centre + unit * radii, unit / radii};
    });
}

void addDisc(Mesh& mesh, const std::string& material, glm::vec3 centre, float radius, bool facingUp, int slices = 12) {
    int middle = mesh.vertex(centre, {0, 0, facingUp ? 1.0f : -1.0f});
    int first = static_cast<int>(mesh.positions.size());
    for (int j = 0; j < slices; ++j) {
        float around = 2.0f * kPi * j / slices;
        mesh.vertex(centre + radius * glm::vec3(std::cos(around), std::sin(around), 0), {0, 0, facingUp ? 1.0f : -1.0f});
    }
    Mesh::Part& part = mesh.part(material);
    for (int j = 0; j < slices; ++j) {
        int a = first + j, b = first + (j + 1) % slices;
        part.triangles.push_back(facingUp ? std::array{middle, a, b} : std::array{middle, b, a});
    }
}

// A closed tube along z, radius from bottom to top (a cone when one radius is 0).
void addTube(Mesh& mesh, const std::string& material, glm::vec3 base, float height, float bottomRadius,
             float topRadius, int slices = 12) {
    float slope = (bottomRadius - topRadius) / height;
    addSurface(mesh, material, 1, slices, [&](int i, int j) {
        float around = 2.0f * kPi * j / slices;
        glm::vec3 radial(std::cos(around), std::sin(around), 0);
        float radius = i == 0 ? bottomRadius : topRadius;
        return std::pair{base + radial * radius + glm::vec3(0, 0, i * height), radial + glm::vec3(0, 0, slope)};
    });
    if (bottomRadius > 0) addDisc(mesh, material, base, bottomRadius, false, slices);
    if (topRadius > 0) addDisc(mesh, material, base + glm::vec3(0, 0, height), topRadius, true, slices);
}

void addTorus(Mesh& mesh, const std::string& material, glm::vec3 centre, float ringRadius, float tubeRadius,
              float fromAngle, float toAngle) {
    addSurface(mesh, material, 8, 16, [&](int i, int j) {
        float tube = fromAngle + (toAngle - fromAngle) * i / 8; // -pi/2 below the ring, pi/2 above
        float around = 2.0f * kPi * j / 16;
        glm::vec3 radial(std::cos(around), std::sin(around), 0);
        glm::vec3 normal = radial * std::cos(tube) + glm::vec3(0, 0, std::sin(tube));
        return std::pair{centre + radial * ringRadius + normal * tubeRadius, normal};
    });
}

// A five-pointed star standing upright in the x-z plane, extruded along y.
void addStar(Mesh& mesh, const std::string& material, glm::vec3 centre, float outer, float inner, float depth) {
    std::vector<glm::vec3> rim;
    for (int k = 0; k < 10; ++k) {
        float angle = kPi / 2 + kPi * k / 5;
        float radius = k % 2 == 0 ? outer : inner;
        rim.push_back(centre + glm::vec3(std::cos(angle) * radius, 0, std::sin(angle) * radius));
    }
    Mesh::Part& part = mesh.part(material);
    for (float side : {-1.0f, 1.0f}) {
        glm::vec3 offset(0, side * depth * 0.5f, 0), normal(0, side, 0);
        int middle = mesh.vertex(centre + offset * 1.6f, normal); // a little bulge
        int first = static_cast<int>(mesh.positions.size());
        for (glm::vec3 p : rim) mesh.vertex(p + offset, normal + 0.3f * glm::normalize(p - centre));
        for (int k = 0; k < 10; ++k) {
            int a = first + k, b = first + (k + 1) % 10;
            part.triangles.push_back(side < 0 ? std::array{middle, a, b} : std::array{middle, b, a});
        }
    }
    for (int k = 0; k < 10; ++k) { // the edge band
        glm::vec3 p = rim[k], q = rim[(k + 1) % 10];
        glm::vec3 normal = glm::normalize(glm::cross(q - p, glm::vec3(0, 1, 0)));
        glm::vec3 front(0, depth * 0.5f, 0);
        int a = mesh.vertex(p - front, normal), b = mesh.vertex(q - front, normal);
        int c = mesh.vertex(q + front, normal), d = mesh.vertex(p + front, normal);
        part.triangles.push_back({a, c, b});
        part.triangles.push_back({a, d, c});
    }
}

// A ball cut flat underneath, resting with its cut on z = 0, so it sits instead of rolling away.
void addSittingBall(Mesh& mesh, const std::string& material, glm::vec3 radii, float cut = 0.15f) {
    float below = radii.z * std::cos(kPi * cut); // centre height above the cut
    addEllipsoid(mesh, material, {0, 0, below}, radii, cut, 1.0f);
    addDisc(mesh, material, {0, 0, 0}, radii.x * std::sin(kPi * cut), false);
}

glm::vec3 lowest(const Mesh& mesh) {
    glm::vec3 low(1e9f);
    for (glm::vec3 p : mesh.positions) low = glm::min(low, p);
    return low;
}
glm::vec3 highest(const Mesh& mesh) {
    glm::vec3 high(-1e9f);
    for (glm::vec3 p : mesh.positions) high = glm::max(high, p);
    return high;
}

void shift(Mesh& mesh, glm::vec3 by) {
    for (glm::vec3& p : mesh.positions) p += by;
}

// A creature part hangs 0.09 below its capsule's centre, which the controller keeps one skin width
// (0.01) above the ground: place the model so its lowest point touches the ground there.
void standOnCapsule(Mesh& mesh) {
    glm::vec3 low = lowest(mesh), high = highest(mesh);
    float radius = 0.5f * std::max(high.x - low.x, high.y - low.y);
    float height = high.z - low.z;
    float originAboveGround = 0.01f + radius + 0.5f * height - 0.09f;
    shift(mesh, {0, 0, -originAboveGround - low.z});
}

// World (z up, +y forward) to the creature's model frame.
void toCreatureFrame(Mesh& mesh) {
    for (glm::vec3& p : mesh.positions) p = {p.x, -p.z, p.y};
    for (glm::vec3& n : mesh.normals) n = {n.x, -n.z, n.y};
}

bool writeObj(const std::filesystem::path& path, const Mesh& mesh) {
    return tools::writeObj(path, "Grumbit 3D model written by make_meals", "meals", mesh);
}

bool writeMaterials(const std::filesystem::path& path) {
    std::vector<tools::Material> materials;
    for (const Colour& c : kColours) materials.push_back({c.name, c.colour * 0.35f, c.colour, glm::vec3(0.3f), 24.0f});
    return tools::writeMtl(path, "Grumbit 3D materials of the creature and its meals, written by make_meals", materials);
}

Mesh strawberry() {
    Mesh m;
    addSittingBall(m, "meal_red", {0.5f, 0.5f, 0.5f});
    addEllipsoid(m, "meal_leafgreen", {0, 0, 0.92f}, {0.3f, 0.3f, 0.06f});
    addTube(m, "meal_leafgreen", {0, 0, 0.93f}, 0.15f, 0.04f, 0.03f, 6);
    return m;
}

Mesh blueberry() {
    Mesh m;
    addSittingBall(m, "meal_blue", {0.5f, 0.5f, 0.45f});
    addTorus(m, "meal_purple", {0, 0, 0.84f}, 0.1f, 0.05f, -kPi / 2, kPi);
    return m;
}

Mesh mushroom() {
    Mesh m;
    addTube(m, "meal_cream", {0, 0, 0}, 0.5f, 0.32f, 0.16f); // a broad foot keeps it standing
    addEllipsoid(m, "meal_red", {0, 0, 0.42f}, {0.5f, 0.5f, 0.4f}, 0.5f, 1.0f, 5);
    addDisc(m, "meal_cream", {0, 0, 0.42f}, 0.5f, false);
    for (int k = 0; k < 6; ++k) {
        float around = 2.0f * kPi * k / 6, tilt = k % 2 ? 0.6f : 1.0f;
        glm::vec3 at(std::cos(around) * 0.33f * tilt, std::sin(around) * 0.33f * tilt, 0.42f + 0.4f * std::sqrt(1.0f - 0.44f * tilt * tilt));
        addEllipsoid(m, "meal_white", at, {0.08f, 0.08f, 0.05f}, 0.0f, 1.0f, 4, 8);
    }
    addEllipsoid(m, "meal_white", {0, 0, 0.82f}, {0.09f, 0.09f, 0.04f}, 0.0f, 1.0f, 4, 8);
    return m;
}

Mesh candy() {
    Mesh m;
    addEllipsoid(m, "meal_pink", {0, 0, 0.16f}, {0.28f, 0.22f, 0.16f});
    for (float side : {-1.0f, 1.0f}) { // the twisted wrapper ends: flattened cones lying along x
        Mesh end;
        addTube(end, "meal_yellow", {0, 0, 0}, 0.25f, 0.0f, 0.2f, 8);
        for (glm::vec3& p : end.positions) p = {side * (0.25f + p.z), p.y, 0.16f + 0.7f * p.x};
        for (glm::vec3& n : end.normals) n = glm::normalize(glm::vec3(side * n.z, n.y, n.x / 0.7f));
        if (side > 0) // that end is a mirror image, which turns the winding around
            for (Mesh::Part& part : end.parts)
                for (auto& t : part.triangles) std::swap(t[1], t[2]);
        m.append(end);
    }
    return m;
}

// An autumn leaf: red-orange, so it stands out from the grass it lies on.
Mesh leaf() {
    Mesh m;
    addEllipsoid(m, "meal_autumn", {0, 0, 0.06f}, {0.5f, 0.28f, 0.06f});
    addTube(m, "meal_brown", {0.45f, 0, 0.04f}, 0.06f, 0.03f, 0.02f, 5);
    return m;
}

Mesh donut() {
    Mesh m;
    addTorus(m, "meal_orange", {0, 0, 0.17f}, 0.32f, 0.17f, -kPi / 2, kPi / 2 + 0.01f);
    addTorus(m, "meal_pink", {0, 0, 0.19f}, 0.32f, 0.17f, 0.15f, kPi - 0.15f);
    return m;
}

Mesh goalStar() {
    Mesh m;
    addTube(m, "meal_purple", {0, 0, 0}, 0.12f, 0.42f, 0.36f);
    addTube(m, "meal_purple", {0, 0, 0.12f}, 0.2f, 0.12f, 0.1f);
    addStar(m, "meal_gold", {0, 0, 0.75f}, 0.45f, 0.2f, 0.18f);
    return m;
}

Mesh head() {
    Mesh m;
    addEllipsoid(m, "grub_green", {0, 0, 0.04f}, {0.04f, 0.038f, 0.038f});
    for (float side : {-1.0f, 1.0f}) {
        addEllipsoid(m, "meal_white", {side * 0.017f, 0.028f, 0.058f}, {0.013f, 0.012f, 0.015f}, 0.0f, 1.0f, 6, 10);
        addEllipsoid(m, "grub_black", {side * 0.017f, 0.038f, 0.06f}, {0.006f, 0.005f, 0.007f}, 0.0f, 1.0f, 4, 8);
        addEllipsoid(m, "grub_cheek", {side * 0.027f, 0.028f, 0.033f}, {0.008f, 0.006f, 0.005f}, 0.0f, 1.0f, 4, 8);
        Mesh feeler;
        addTube(feeler, "grub_black", {0, 0, 0}, 0.03f, 0.003f, 0.002f, 5);
        addEllipsoid(feeler, "grub_lime", {0, 0, 0.032f}, {0.007f, 0.007f, 0.007f}, 0.0f, 1.0f, 4, 8);
        float lean = 0.35f * side;
        for (glm::vec3& p : feeler.positions) p = {side * 0.012f + p.x * std::cos(lean) + p.z * std::sin(lean), p.y - 0.004f, 0.07f + p.z * std::cos(lean) - p.x * std::sin(lean)};
        for (glm::vec3& n : feeler.normals) n = {n.x * std::cos(lean) + n.z * std::sin(lean), n.y, n.z * std::cos(lean) - n.x * std::sin(lean)};
        m.append(feeler);
    }
    return m;
}

Mesh segment(float radius, const char* material) {
    Mesh m;
    addEllipsoid(m, material, {0, 0, radius}, {radius, radius, radius * 0.92f});
    for (float side : {-1.0f, 1.0f}) // little feet
        addEllipsoid(m, "grub_black", {side * radius * 0.55f, 0, radius * 0.12f}, {radius * 0.22f, radius * 0.3f, radius * 0.15f}, 0.0f, 1.0f, 4, 8);
    return m;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = tools::outputFolder(argc, argv, "models");
    if (!folder) return 1;
    const std::filesystem::path& dir = *folder;
    bool ok = writeMaterials(dir / "meals.mtl");
    const std::pair<const char*, Mesh> meals[] = {
        {"meal_strawberry", strawberry()}, {"meal_blueberry", blueberry()}, {"meal_mushroom", mushroom()},
        {"meal_candy", candy()},           {"meal_leaf", leaf()},           {"meal_donut", donut()},
        {"meal_goal", goalStar()},
    };
    for (const auto& [name, mesh] : meals) ok = ok && writeObj(dir / (std::string(name) + ".obj"), mesh);
    Mesh parts[] = {head(), segment(0.032f, "grub_lime"), segment(0.029f, "grub_green"), segment(0.026f, "grub_lime"),
                    segment(0.023f, "grub_green")};
    const char* partNames[] = {"grub_head", "grub_segment1", "grub_segment2", "grub_segment3", "grub_segment4"};
    for (int i = 0; i < 5; ++i) {
        standOnCapsule(parts[i]);
        toCreatureFrame(parts[i]);
        ok = ok && writeObj(dir / (std::string(partNames[i]) + ".obj"), parts[i]);
    }
    if (!ok) {
        std::fprintf(stderr, "Couldn't write the models into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
