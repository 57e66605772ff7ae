// Writes the models of level1 into <gameDir>/models/: the meadow with its hills and pond, trees,
// rocks, flowers, mushrooms, fences, the far hills and the sky dome, with one shared material library.
// Models carry normals, so their triangles are written clockwise as seen from outside (the model
// reader turns them round); the sky is seen from inside and written the other way.
#include "ToolSupport.h"
#include "support/Mesh.h"
#include "support/ModelWriter.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using glm::vec3;
using tools::Mesh;
constexpr float kPi = glm::pi<float>();

struct Material {
    const char* name;
    vec3 kd;
    const char* program;
};

// Saturated cartoon colours; every level material draws with the toon program except the sky and the
// far hills (the toon vertex stage with the distant fragment stage).
const Material kMaterials[] = {
    {"lv_grass", {0.30f, 0.72f, 0.20f}, "toon"},
    {"lv_grass_light", {0.55f, 0.88f, 0.28f}, "toon"},
    {"lv_sand", {0.95f, 0.84f, 0.52f}, "toon"},
    {"lv_water", {0.25f, 0.62f, 0.95f}, "toon"},
    {"lv_bark", {0.55f, 0.33f, 0.16f}, "toon"},
    {"lv_leaves", {0.18f, 0.66f, 0.20f}, "toon"},
    {"lv_leaves_light", {0.45f, 0.80f, 0.18f}, "toon"},
    {"lv_rock", {0.62f, 0.62f, 0.68f}, "toon"},
    {"lv_petal_red", {0.96f, 0.24f, 0.30f}, "toon"},
    {"lv_petal_pink", {0.98f, 0.52f, 0.78f}, "toon"},
    {"lv_petal_blue", {0.40f, 0.52f, 0.98f}, "toon"},
    {"lv_petal_white", {0.97f, 0.97f, 0.95f}, "toon"},
    {"lv_petal_yellow", {1.00f, 0.85f, 0.15f}, "toon"},
    {"lv_stem", {0.22f, 0.58f, 0.16f}, "toon"},
    {"lv_tuft", {0.24f, 0.62f, 0.16f}, "toon"},
    {"lv_tuft_light", {0.50f, 0.82f, 0.22f}, "toon"},
    {"lv_cap_red", {0.90f, 0.14f, 0.12f}, "toon"},
    {"lv_stalk", {0.96f, 0.92f, 0.80f}, "toon"},
    {"lv_fence", {0.82f, 0.60f, 0.36f}, "toon"},
    {"lv_far_hills", {0.36f, 0.70f, 0.36f}, "toon, distant"}, // no shadow lookup: see distant.fragment
    {"lv_sky", {1.0f, 1.0f, 1.0f}, "sky"},
};

// Small deterministic noise for irregular shapes.
float hashNoise(float x, float y, float z) {
    float s = std::sin(x * 12.9898f + y * 78.233f + z * 37.719f) * 43758.5453f;
    return s - std::floor(s);
}

// An ellipsoid around centre; bumpiness moves vertices along the normal for rocks and crowns.
void ellipsoid(Mesh& mesh, vec3 centre, vec3 radii, int rings, int segments, const std::string& material,
               float bumpiness = 0.0f, float flattenBelow = -1.0f) {
    int first = static_cast<int>(mesh.positions.size());
    for (int ring = 0; ring <= rings; ++ring) {
        float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings); // 0 at the top
        for (int segment = 0; segment <= segments; ++segment) {
            float phi = 2.0f * kPi * static_cast<float>(segment % segments) / static_cast<float>(segments);
            vec3 unit(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
            float bump = 1.0f;
            if (bumpiness > 0.0f && ring > 0 && ring < rings)
                bump += bumpiness * (hashNoise(unit.x * 3.0f + centre.x, unit.y * 3.0f + centre.y, unit.z * 3.0f) - 0.5f);
            vec3 offset = unit * radii * bump;
            if (offset.z < flattenBelow * radii.z) offset.z = flattenBelow * radii.z;
            mesh.vertex(centre + offset, unit / radii);
        }
    }
    int row = segments + 1;
    for (int ring = 0; ring < rings; ++ring)
        for (int segment = 0; segment < segments; ++segment) {
            int a = first + ring * row + segment, b = a + 1, c = a + row + 1, d = a + row;
            if (ring > 0) mesh.triangle(a, d, b, material);
            if (ring < rings - 1) mesh.triangle(b, d, c, material);
        }
}

// A closed tapered tube from base to top along z (radius r0 at the base, r1 at the top).
void cylinder(Mesh& mesh, vec3 base, float height, float r0, float r1, int segments, const std::string& material,
              bool capTop = true) {
    int first = static_cast<int>(mesh.positions.size());
    float slope = (r0 - r1) / height;
    for (int segment = 0; segment <= segments; ++segment) {
        float phi = 2.0f * kPi * static_cast<float>(segment % segments) / static_cast<float>(segments);
        vec3 radial(std::cos(phi), std::sin(phi), 0.0f);
        vec3 normal = radial + vec3(0, 0, slope);
        mesh.vertex(base + radial * r0, normal);
        mesh.vertex(base + radial * r1 + vec3(0, 0, height), normal);
    }
    for (int segment = 0; segment < segments; ++segment) {
        int a = first + 2 * segment;
        mesh.quad(a, a + 2, a + 3, a + 1, material);
    }
    if (!capTop || r1 <= 0.0f) return;
    int centre = mesh.vertex(base + vec3(0, 0, height), vec3(0, 0, 1));
    int ring = static_cast<int>(mesh.positions.size());
    for (int segment = 0; segment < segments; ++segment) {
        float phi = 2.0f * kPi * static_cast<float>(segment) / static_cast<float>(segments);
        mesh.vertex(base + vec3(std::cos(phi) * r1, std::sin(phi) * r1, height), vec3(0, 0, 1));
    }
    for (int segment = 0; segment < segments; ++segment)
        mesh.triangle(centre, ring + segment, ring + (segment + 1) % segments, material);
}

// An axis-aligned box with flat faces.
void box(Mesh& mesh, vec3 low, vec3 high, const std::string& material) {
    const vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const vec3& n : normals) {
        // Two axes spanning the face, ordered so that u × v = n.
        vec3 u = std::abs(n.z) > 0.5f ? vec3(1, 0, 0) : vec3(0, 0, 1);
        vec3 v = glm::cross(n, u);
        vec3 centre = (low + high) * 0.5f, half = (high - low) * 0.5f;
        vec3 c = centre + n * half;
        vec3 du = u * half, dv = v * half;
        int a = mesh.vertex(c - du - dv, n), b = mesh.vertex(c + du - dv, n), d = mesh.vertex(c + du + dv, n),
            e = mesh.vertex(c - du + dv, n);
        mesh.quad(a, b, d, e, material);
    }
}

// Ground height of the meadow: two round hills, a terrace with a ramp, a hollow for the pond, a faint
// ripple, and a rim that rises steeply at the border. Slopes of the playing area stay below 30 degrees.
float smoothstep(float edge0, float edge1, float x) {
    float t = std::fmin(std::fmax((x - edge0) / (edge1 - edge0), 0.0f), 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

constexpr float kRimHeight = 0.9f;
constexpr float kSkirtRadius = 6.3f; // beyond the meadow's corners

float groundHeight(float x, float y) {
    auto bump = [&](float cx, float cy, float height, float spread) {
        float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return height * std::exp(-d2 / (2.0f * spread * spread));
    };
    float h = bump(1.9f, 1.6f, 0.38f, 0.62f) + bump(-2.1f, -1.7f, 0.26f, 0.55f) - bump(1.6f, -1.7f, 0.09f, 0.45f);
    // Terrace in the north-west: a flat top at 0.18 reached by gentle ramps.
    float terraceDistance = std::hypot((x + 1.9f) * 0.8f, y - 2.0f);
    h += 0.18f * (1.0f - smoothstep(0.55f, 1.25f, terraceDistance));
    h += 0.012f * std::sin(x * 3.1f) * std::cos(y * 2.7f);
    float border = std::fmax(std::fabs(x), std::fabs(y));
    h += kRimHeight * smoothstep(3.55f, 4.4f, border);
    return h;
}

vec3 groundNormal(float x, float y) {
    const float e = 0.01f;
    float dx = groundHeight(x + e, y) - groundHeight(x - e, y);
    float dy = groundHeight(x, y + e) - groundHeight(x, y - e);
    return glm::normalize(vec3(-dx, -dy, 2.0f * e));
}

// The winding sand path across the meadow, as y of its middle line at x.
float pathMiddle(float x) { return 0.55f * std::sin(x * 0.9f) - 0.2f; }

void meadow(Mesh& mesh) {
    const int cells = 56;
    const float extent = 4.4f;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float x = -extent + 2.0f * extent * static_cast<float>(i) / cells;
            float y = -extent + 2.0f * extent * static_cast<float>(j) / cells;
            mesh.vertex(vec3(x, y, groundHeight(x, y)), groundNormal(x, y));
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            int a = j * (cells + 1) + i, b = a + 1, c = a + cells + 2, d = a + cells + 1;
            vec3 centre = (mesh.positions[a] + mesh.positions[c]) * 0.5f;
            std::string material = "lv_grass";
            if (centre.z > 0.16f && centre.z < 0.6f) material = "lv_grass_light";
            mesh.quad(a, b, c, d, material);
        }
    // A flat skirt from the rim out to a circle, where the far hills begin, so no gap shows between them.
    std::vector<int> border;
    for (int i = 0; i < cells; ++i) border.push_back(i);                                  // south, west to east
    for (int j = 0; j < cells; ++j) border.push_back(j * (cells + 1) + cells);             // east, going north
    for (int i = cells; i > 0; --i) border.push_back(cells * (cells + 1) + i);             // north, going west
    for (int j = cells; j > 0; --j) border.push_back(j * (cells + 1));                     // west, going south
    int outer = static_cast<int>(mesh.positions.size());
    for (int index : border) {
        vec3 p = mesh.positions[index];
        vec3 direction = glm::normalize(vec3(p.x, p.y, 0.0f));
        mesh.vertex(direction * kSkirtRadius + vec3(0, 0, kRimHeight), vec3(0, 0, 1));
    }
    int count = static_cast<int>(border.size());
    for (int k = 0; k < count; ++k) {
        int next = (k + 1) % count;
        mesh.quad(border[k], outer + k, outer + next, border[next], "lv_grass");
    }
}

// A ribbon a few millimetres above the grass that follows the ground, with rounded ends.
void sandPath(Mesh& mesh) {
    const int steps = 90, across = 4;
    const float start = -3.2f, end = 3.2f, halfWidth = 0.18f, lift = 0.004f;
    for (int i = 0; i <= steps; ++i) {
        float x = start + (end - start) * static_cast<float>(i) / steps;
        float slope = 0.55f * 0.9f * std::cos(x * 0.9f);
        vec3 side = glm::normalize(vec3(-slope, 1.0f, 0.0f));
        float taper = std::sqrt(std::fmin(1.0f, std::fmin(x - start, end - x) / 0.15f));
        for (int j = 0; j <= across; ++j) {
            float t = (static_cast<float>(j) / across * 2.0f - 1.0f) * halfWidth * std::fmax(taper, 0.05f);
            vec3 at = vec3(x, pathMiddle(x), 0.0f) + side * t;
            at.z = groundHeight(at.x, at.y) + lift;
            mesh.vertex(at, groundNormal(at.x, at.y));
        }
    }
    int first = static_cast<int>(mesh.positions.size()) - (steps + 1) * (across + 1);
    for (int i = 0; i < steps; ++i)
        for (int j = 0; j < across; ++j) {
            int a = first + i * (across + 1) + j, b = a + across + 1, c = b + 1, d = a + 1;
            mesh.quad(a, b, c, d, "lv_sand");
        }
}

void pond(Mesh& mesh) {
    // A flat disc of water in the hollow, just above its lowest point.
    const int segments = 32;
    vec3 centre(1.6f, -1.7f, -0.045f);
    int middle = mesh.vertex(centre, vec3(0, 0, 1));
    int ring = static_cast<int>(mesh.positions.size());
    for (int s = 0; s < segments; ++s) {
        float phi = 2.0f * kPi * static_cast<float>(s) / segments;
        float wobble = 1.0f + 0.08f * std::sin(phi * 3.0f);
        mesh.vertex(centre + vec3(std::cos(phi) * 0.62f * wobble, std::sin(phi) * 0.5f * wobble, 0.0f), vec3(0, 0, 1));
    }
    for (int s = 0; s < segments; ++s) mesh.triangle(middle, ring + s, ring + (s + 1) % segments, "lv_water");
}

void tree(Mesh& mesh, float height, bool light) {
    std::string leaves = light ? "lv_leaves_light" : "lv_leaves";
    cylinder(mesh, vec3(0, 0, -0.05f), height * 0.55f + 0.05f, 0.06f * height, 0.035f * height, 10, "lv_bark", false);
    float crown = height * 0.32f;
    ellipsoid(mesh, vec3(0, 0, height * 0.66f), vec3(crown, crown, crown * 0.9f), 8, 14, leaves, 0.18f);
    ellipsoid(mesh, vec3(crown * 0.55f, crown * 0.2f, height * 0.55f), vec3(crown * 0.7f), 6, 10, leaves, 0.2f);
    ellipsoid(mesh, vec3(-crown * 0.45f, -crown * 0.35f, height * 0.58f), vec3(crown * 0.65f), 6, 10, leaves, 0.2f);
    ellipsoid(mesh, vec3(0.0f, crown * 0.1f, height * 0.9f), vec3(crown * 0.6f), 6, 10, leaves, 0.2f);
}

void pine(Mesh& mesh, float height) {
    cylinder(mesh, vec3(0, 0, -0.05f), height * 0.3f + 0.05f, 0.045f * height, 0.035f * height, 8, "lv_bark", false);
    for (int tier = 0; tier < 3; ++tier) {
        float base = height * (0.22f + 0.22f * static_cast<float>(tier));
        float radius = height * (0.3f - 0.07f * static_cast<float>(tier));
        cylinder(mesh, vec3(0, 0, base), height * 0.38f, radius, 0.0f, 14, "lv_leaves");
        ellipsoid(mesh, vec3(0, 0, base), vec3(radius, radius, radius * 0.15f), 4, 14, "lv_leaves");
    }
}

void rock(Mesh& mesh, vec3 radii, float seed) {
    ellipsoid(mesh, vec3(seed * 0.001f, 0, radii.z * 0.35f), radii, 8, 12, "lv_rock", 0.45f, -0.55f);
}

void flower(Mesh& mesh, vec3 at, float height, const std::string& petals) {
    cylinder(mesh, at + vec3(0, 0, -0.02f), height + 0.02f, 0.006f, 0.005f, 6, "lv_stem", false);
    ellipsoid(mesh, at + vec3(0.012f, 0, height * 0.45f), vec3(0.022f, 0.008f, 0.01f), 2, 5, "lv_stem");
    vec3 head = at + vec3(0, 0, height);
    for (int p = 0; p < 5; ++p) {
        float phi = 2.0f * kPi * static_cast<float>(p) / 5.0f;
        vec3 direction(std::cos(phi), std::sin(phi), 0.0f);
        ellipsoid(mesh, head + direction * 0.03f, vec3(0.028f, 0.022f, 0.007f), 2, 6, petals);
    }
    ellipsoid(mesh, head + vec3(0, 0, 0.004f), vec3(0.017f, 0.017f, 0.011f), 3, 6, "lv_petal_yellow");
}

void flowerPatch(Mesh& mesh, const std::string& petals, const std::string& others, float seed) {
    for (int i = 0; i < 9; ++i) {
        float angle = static_cast<float>(i) * 2.4f + seed;
        float radius = 0.05f + 0.035f * static_cast<float>(i);
        vec3 at(std::cos(angle) * radius, std::sin(angle) * radius, 0.0f);
        float height = 0.09f + 0.06f * hashNoise(seed, static_cast<float>(i), 1.0f);
        flower(mesh, at, height, i % 3 == 2 ? others : petals);
    }
}

// A toadstool of the given cap width whose cap sits high enough for the creature to walk under it:
// only the stalk is in its way.
void mushroom(Mesh& mesh, float width, float capHeight) {
    cylinder(mesh, vec3(0, 0, -0.02f), capHeight + 0.02f, width * 0.16f, width * 0.12f, 10, "lv_stalk");
    const vec3 cap(0, 0, capHeight), radii(width * 0.5f, width * 0.5f, width * 0.38f);
    ellipsoid(mesh, cap, radii, 8, 16, "lv_cap_red", 0.0f, -0.1f);
    for (int spot = 0; spot < 6; ++spot) {
        float phi = 2.0f * kPi * static_cast<float>(spot) / 6.0f + 0.3f;
        float tilt = spot % 2 ? 0.55f : 0.9f;
        vec3 unit(std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt));
        ellipsoid(mesh, cap + unit * radii, vec3(width * 0.07f), 3, 6, "lv_stalk");
    }
}

// A fence section one unit long along x: three posts and two rails.
void fence(Mesh& mesh) {
    for (int post = 0; post < 3; ++post) {
        float x = -0.5f + 0.5f * static_cast<float>(post);
        box(mesh, vec3(x - 0.02f, -0.02f, -0.05f), vec3(x + 0.02f, 0.02f, 0.2f), "lv_fence");
        cylinder(mesh, vec3(x, 0, 0.2f), 0.03f, 0.028f, 0.0f, 4, "lv_fence");
    }
    box(mesh, vec3(-0.52f, -0.012f, 0.06f), vec3(0.52f, 0.012f, 0.09f), "lv_fence");
    box(mesh, vec3(-0.52f, -0.012f, 0.14f), vec3(0.52f, 0.012f, 0.17f), "lv_fence");
}

// A three-sided pointed blade from a base point to its tip.
void blade(Mesh& mesh, vec3 base, vec3 tip, float radius, const std::string& material) {
    for (int side = 0; side < 3; ++side) {
        float a0 = 2.0f * kPi * static_cast<float>(side) / 3.0f, a1 = a0 + 2.0f * kPi / 3.0f;
        vec3 p0 = base + vec3(std::cos(a0), std::sin(a0), 0.0f) * radius;
        vec3 p1 = base + vec3(std::cos(a1), std::sin(a1), 0.0f) * radius;
        vec3 normal = glm::cross(p1 - p0, tip - p0);
        mesh.triangle(mesh.vertex(p0, normal), mesh.vertex(p1, normal), mesh.vertex(tip, normal), material);
    }
}

// Invisible walls around the playing field: their inner faces touch the backs of the fence posts (3.35
// plus 0.02), so no creature of any size slips in behind a fence, and every meal stands inside them.
void fieldWalls(Mesh& mesh) {
    const float at = 3.37f, thickness = 0.05f, low = -0.2f, high = 1.2f;
    box(mesh, vec3(-at - thickness, -at, low), vec3(-at, at, high), "lv_rock");
    box(mesh, vec3(at, -at, low), vec3(at + thickness, at, high), "lv_rock");
    box(mesh, vec3(-at, -at - thickness, low), vec3(at, -at, high), "lv_rock");
    box(mesh, vec3(-at, at, low), vec3(at, at + thickness, high), "lv_rock");
}

// Three blades of grass leaning apart from a point on the ground.
void tuft(Mesh& mesh, float x, float y, float height, float lean, float width, const std::string& material) {
    for (int leaf = 0; leaf < 3; ++leaf) {
        float angle = 2.1f * static_cast<float>(leaf) + x * 7.0f;
        vec3 tilt(std::cos(angle) * lean, std::sin(angle) * lean, 0.0f);
        vec3 base(x + tilt.x * 0.6f, y + tilt.y * 0.6f, groundHeight(x, y) - 0.01f);
        blade(mesh, base, base + tilt + vec3(0, 0, height), width, material);
    }
}

// Little tufts of grass strewn over the meadow, in world coordinates: three blades each, kept off the
// path and out of the pond.
void grassTufts(Mesh& mesh) {
    int placed = 0;
    for (int i = 0; placed < 320 && i < 5000; ++i) {
        float x = (hashNoise(static_cast<float>(i), 1.3f, 0.7f) * 2.0f - 1.0f) * 3.4f;
        float y = (hashNoise(static_cast<float>(i), 5.1f, 2.9f) * 2.0f - 1.0f) * 3.4f;
        if (std::fabs(y - pathMiddle(x)) < 0.26f) continue;
        if (std::hypot((x - 1.6f) / 0.7f, (y + 1.7f) / 0.58f) < 1.0f) continue;
        ++placed;
        tuft(mesh, x, y, 0.035f + 0.03f * hashNoise(x, y, 3.0f), 0.012f, 0.007f, i % 3 ? "lv_tuft" : "lv_tuft_light");
    }
}

// Beyond the fences the rim rises to the skirt: tall tufts strewn over it and round bushes along its
// top, so what the player sees past the field is meadow like the rest, never a bare green wall.
void edgeGreenery(Mesh& mesh) {
    int placed = 0;
    for (int i = 0; placed < 180 && i < 8000; ++i) {
        float x = (hashNoise(static_cast<float>(i), 2.7f, 4.1f) * 2.0f - 1.0f) * 4.35f;
        float y = (hashNoise(static_cast<float>(i), 6.3f, 0.9f) * 2.0f - 1.0f) * 4.35f;
        if (std::fmax(std::fabs(x), std::fabs(y)) < 3.65f) continue;
        ++placed;
        tuft(mesh, x, y, 0.06f + 0.05f * hashNoise(x, y, 5.0f), 0.02f, 0.012f, i % 3 ? "lv_tuft" : "lv_tuft_light");
    }
    const int bushes = 32;
    for (int b = 0; b < bushes; ++b) {
        float phi = 2.0f * kPi * (static_cast<float>(b) + 0.5f * hashNoise(static_cast<float>(b), 1.0f, 2.0f)) / bushes;
        // along the square top of the rim, a little in from its corners
        vec3 direction(std::cos(phi), std::sin(phi), 0.0f);
        float reach = 4.25f / std::fmax(std::fabs(direction.x), std::fabs(direction.y));
        float x = direction.x * std::fmin(reach, 5.0f), y = direction.y * std::fmin(reach, 5.0f);
        float radius = 0.2f + 0.12f * hashNoise(x, y, 1.0f);
        vec3 centre(x, y, groundHeight(x, y) + radius * 0.35f);
        ellipsoid(mesh, centre, vec3(radius, radius, radius * 0.8f), 4, 8, b % 2 ? "lv_leaves" : "lv_leaves_light",
                  0.35f, -0.4f);
    }
}

// A ring of rolling hills far beyond the meadow, so the horizon is green rather than empty.
void farHills(Mesh& mesh) {
    const int segments = 72, rows = 4;
    const float inner = kSkirtRadius, outer = 40.0f;
    for (int r = 0; r <= rows; ++r)
        for (int s = 0; s <= segments; ++s) {
            float t = static_cast<float>(r) / rows;
            float radius = inner + (outer - inner) * t * t;
            float phi = 2.0f * kPi * static_cast<float>(s % segments) / segments;
            float swell = (0.5f + 0.5f * std::sin(phi * 5.0f) * std::cos(phi * 3.0f + 1.0f)) * std::sin(t * kPi);
            float z = kRimHeight + swell * 4.0f * t;
            mesh.vertex(vec3(std::cos(phi) * radius, std::sin(phi) * radius, z), vec3(0, 0, 1));
        }
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            int a = r * (segments + 1) + s, b = a + 1, c = a + segments + 2, d = a + segments + 1;
            mesh.quad(a, b, c, d, "lv_far_hills");
        }
    // Normals from the faces around each vertex, pointing up out of the hills (the quads run
    // anticlockwise along the ring and outwards, so the edges' cross product points down), so the sun
    // lights them as it lights the meadow.
    std::vector<vec3> sums(mesh.positions.size(), vec3(0.0f));
    for (const Mesh::Part& part : mesh.parts)
        for (const auto& [a, b, c] : part.triangles) {
            vec3 n = glm::cross(mesh.positions[c] - mesh.positions[a], mesh.positions[b] - mesh.positions[a]);
            sums[a] += n, sums[b] += n, sums[c] += n;
        }
    for (size_t i = 0; i < sums.size(); ++i) mesh.normals[i] = glm::normalize(sums[i]);
}

// The sky dome, seen from inside: its triangles face the centre.
void skyDome(Mesh& mesh) {
    ellipsoid(mesh, vec3(0.0f), vec3(60.0f), 16, 32, "lv_sky");
    for (Mesh::Part& part : mesh.parts)
        for (auto& t : part.triangles) std::swap(t[1], t[2]);
    for (auto& n : mesh.normals) n = -n;
}

// Each model's parts in material name order, all sharing one library.
bool writeModel(const std::filesystem::path& directory, const std::string& name, Mesh mesh) {
    std::sort(mesh.parts.begin(), mesh.parts.end(),
              [](const Mesh::Part& a, const Mesh::Part& b) { return a.material < b.material; });
    return tools::writeObj(directory / (name + ".obj"), name + ": generated by make_level_models", "level", mesh);
}

bool writeMaterials(const std::filesystem::path& directory) {
    std::vector<tools::Material> materials;
    for (const Material& m : kMaterials) materials.push_back({m.name, m.kd * 0.45f, m.kd, vec3(0.3f), 24.0f, m.program});
    return tools::writeMtl(directory / "level.mtl", "Materials of level1: generated by make_level_models", materials);
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = tools::outputFolder(argc, argv, "models");
    if (!folder) return 2;
    const std::filesystem::path& models = *folder;

    std::map<std::string, Mesh> meshes;
    meadow(meshes["meadow"]);
    sandPath(meshes["meadow"]);
    pond(meshes["pond"]);
    grassTufts(meshes["grass_tufts"]);
    edgeGreenery(meshes["edge_greenery"]);
    fieldWalls(meshes["field_walls"]);
    tree(meshes["oak"], 1.1f, false);
    tree(meshes["oak_small"], 0.75f, true);
    pine(meshes["pine"], 1.3f);
    rock(meshes["boulder"], vec3(0.32f, 0.26f, 0.22f), 1.0f);
    rock(meshes["rock"], vec3(0.16f, 0.13f, 0.11f), 2.0f);
    rock(meshes["pebble_pile"], vec3(0.09f, 0.07f, 0.06f), 3.0f);
    flowerPatch(meshes["flowers_red"], "lv_petal_red", "lv_petal_white", 0.3f);
    flowerPatch(meshes["flowers_pink"], "lv_petal_pink", "lv_petal_yellow", 1.7f);
    flowerPatch(meshes["flowers_blue"], "lv_petal_blue", "lv_petal_white", 2.9f);
    mushroom(meshes["toadstool"], 0.32f, 0.34f);
    fence(meshes["fence"]);
    farHills(meshes["far_hills"]);
    skyDome(meshes["sky"]);

    bool ok = writeMaterials(models);
    for (const auto& [name, mesh] : meshes) ok = writeModel(models, name, mesh) && ok;
    if (!ok) {
        std::cerr << "make_level_models: cannot write into " << models << "\n";
        return 1;
    }
    return 0;
}
