// Writes <gameDir>/models/mushroom.obj and its library mushroom.mtl: a round toadstool, one unit
// tall with its foot at z = 0 (up is +z), a red cap with white spots over cream gills and a stem.
// Every surface is a lathe around the z axis with smooth normals and texture vertices; triangles are
// written clockwise as seen from outside, as the model reader expects of faces with normals.
#include "ToolSupport.h"
#include "support/Mesh.h"
#include "support/ModelWriter.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSegments = 48;

enum Material { Stem, Gills, Cap, Spot, MaterialCount };

const struct {
    const char* name;
    glm::vec3 colour;
} kMaterials[MaterialCount] = {
    {"mushroom_stem", {0.96f, 0.91f, 0.78f}},
    {"mushroom_gills", {0.88f, 0.74f, 0.58f}},
    {"mushroom_cap", {0.9f, 0.13f, 0.1f}},
    {"mushroom_spot", {1.0f, 1.0f, 0.97f}},
};

using tools::Mesh;

// Where a spot sits on the cap: directions from the cap's centre, with their angular radius.
struct SpotPlace {
    float around, up, radius;
};
constexpr SpotPlace kSpots[] = {{0.2f, 1.35f, 0.22f}, {1.3f, 0.75f, 0.2f}, {2.4f, 1.0f, 0.24f}, {3.5f, 0.6f, 0.18f},
                                {4.4f, 1.1f, 0.2f},  {5.4f, 0.55f, 0.19f}, {0.8f, 0.35f, 0.14f}, {2.9f, 0.3f, 0.14f},
                                {4.9f, 0.28f, 0.13f}, {5.9f, 1.05f, 0.16f}};
const glm::vec3 kCapCentre(0.0f, 0.0f, 0.5f);

bool onSpot(const glm::vec3& point) {
    const glm::vec3 direction = glm::normalize(point - kCapCentre);
    for (const SpotPlace& spot : kSpots) {
        const glm::vec3 centre(std::cos(spot.around) * std::cos(spot.up), std::sin(spot.around) * std::cos(spot.up),
                               std::sin(spot.up));
        if (std::acos(glm::clamp(glm::dot(direction, centre), -1.0f, 1.0f)) < spot.radius) return true;
    }
    return false;
}

// Turns the profile (radius, height; walked so that its outside lies on the right) around the z axis.
// Normals come from the profile's direction; a triangle is kept clockwise against its outward normal.
void lathe(Mesh& mesh, const std::vector<glm::vec2>& profile, Material material) {
    const int rings = static_cast<int>(profile.size());
    const int first = static_cast<int>(mesh.positions.size());
    for (int i = 0; i < rings; ++i) {
        const glm::vec2 along = profile[std::min(i + 1, rings - 1)] - profile[std::max(i - 1, 0)];
        const glm::vec2 outward = glm::normalize(glm::vec2(along.y, -along.x));
        for (int j = 0; j <= kSegments; ++j) {
            const float angle = 2.0f * kPi * static_cast<float>(j) / kSegments;
            const float c = std::cos(angle), s = std::sin(angle);
            mesh.positions.emplace_back(profile[i].x * c, profile[i].x * s, profile[i].y);
            mesh.normals.emplace_back(outward.x * c, outward.x * s, outward.y);
            mesh.textureVertices.emplace_back(static_cast<float>(j) / kSegments, static_cast<float>(i) / (rings - 1));
        }
    }
    auto corner = [&](int i, int j) { return first + i * (kSegments + 1) + j; };
    // Kept counter-clockwise against the outward normal; a vertex's normal and texture vertex share its index.
    auto addTriangle = [&](int a, int b, int c) {
        const glm::vec3 &pa = mesh.positions[a], &pb = mesh.positions[b], &pc = mesh.positions[c];
        const glm::vec3 turn = glm::cross(pb - pa, pc - pa);
        if (glm::length(turn) < 1e-9f) return; // the point where a profile meets the axis
        const glm::vec3 outward = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        if (glm::dot(turn, outward) < 0.0f) std::swap(b, c);
        Material chosen = material == Cap && onSpot((pa + pb + pc) / 3.0f) ? Spot : material;
        mesh.triangle(a, b, c, kMaterials[chosen].name);
    };
    for (int i = 0; i + 1 < rings; ++i) {
        for (int j = 0; j < kSegments; ++j) {
            addTriangle(corner(i, j), corner(i, j + 1), corner(i + 1, j + 1));
            addTriangle(corner(i, j), corner(i + 1, j + 1), corner(i + 1, j));
        }
    }
}

Mesh buildMushroom() {
    Mesh mesh;
    for (const auto& material : kMaterials) mesh.part(material.name); // written in table order
    std::vector<glm::vec2> stem{{0.0f, 0.0f}, {0.1f, 0.0f}, {0.16f, 0.01f}, {0.185f, 0.04f}};
    for (int i = 1; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        stem.emplace_back(0.19f + 0.03f * std::sin(kPi * t * 0.8f) - 0.05f * t, 0.04f + 0.5f * t);
    }
    lathe(mesh, stem, Stem);
    // The underside, from the stem out to the rim, facing down.
    std::vector<glm::vec2> gills;
    for (int i = 0; i <= 6; ++i) {
        const float t = static_cast<float>(i) / 6.0f;
        gills.emplace_back(0.14f + 0.42f * t, 0.53f - 0.05f * t * t);
    }
    lathe(mesh, gills, Gills);
    // The dome, from the rim up to the top: a squashed half sphere with a rolled rim.
    std::vector<glm::vec2> cap{{0.56f, 0.48f}, {0.58f, 0.5f}};
    for (int i = 1; i <= 18; ++i) {
        const float angle = 0.5f * kPi * static_cast<float>(i) / 18.0f;
        cap.emplace_back(0.58f * std::cos(angle), 0.5f + 0.47f * std::sin(angle));
    }
    cap.back().x = 0.0f;
    lathe(mesh, cap, Cap);
    return mesh;
}

bool writeModel(const std::filesystem::path& folder, const Mesh& mesh) {
    std::vector<tools::Material> materials;
    for (const auto& material : kMaterials)
        materials.push_back({material.name, 0.3f * material.colour, material.colour, glm::vec3(0.35f), 40.0f});
    const bool written = tools::writeObj(folder / "mushroom.obj", "Toadstool, generated by make_mushroom", "mushroom", mesh);
    return tools::writeMtl(folder / "mushroom.mtl", "Toadstool materials, generated by make_mushroom", materials) &&
           written;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = tools::outputFolder(argc, argv, "models");
    if (!folder) return 1;
    if (!writeModel(*folder, buildMushroom())) {
        std::fprintf(stderr, "cannot write the mushroom into %s\n", folder->string().c_str());
        return 1;
    }
    return 0;
}
