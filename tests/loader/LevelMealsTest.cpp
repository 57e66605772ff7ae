// level1 can be won: eating in a sensible order (anything smaller than the creature) reaches 30 meals
// through the growth steps, some meals are a little too big at first, and the goal is there.
// Sizes come from the generated models' part boxes under each body's matrix, as the collision models
// compute them.
#include "base/FileText.h"
#include "loader/SceneParser.h"
#include "RecordingSceneBuilder.h"

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using vex::testing::LabelledGroup;
using vex::testing::LabelledNode;

// The boxes of the model's material runs in model space, as the model reader builds its parts.
struct PartBox {
    glm::vec3 low{1e9f}, high{-1e9f};
};

std::vector<PartBox> modelParts(const std::string& name) {
    static std::map<std::string, std::vector<PartBox>> cache;
    auto found = cache.find(name);
    if (found != cache.end()) return found->second;
    std::ifstream file(std::string(GRUMBIT_GAME_DIR) + "/models/" + name + ".obj");
    std::vector<glm::vec3> vertices;
    std::vector<PartBox> parts;
    for (std::string line; std::getline(file, line);) {
        std::istringstream in(line);
        std::string keyword;
        in >> keyword;
        if (keyword == "v") {
            glm::vec3 v;
            in >> v.x >> v.y >> v.z;
            vertices.push_back(v);
        } else if (keyword == "usemtl") {
            parts.emplace_back();
        } else if (keyword == "f" && !parts.empty()) {
            for (std::string corner; in >> corner;) {
                const glm::vec3& v = vertices.at(std::stoul(corner) - 1);
                parts.back().low = glm::min(parts.back().low, v);
                parts.back().high = glm::max(parts.back().high, v);
            }
        }
    }
    return cache[name] = parts;
}

struct Body {
    std::string label;
    float size;
};

// The larger horizontal extent of the model under the node's matrix, or the size the level gives.
void collectEatableBodies(vex::scenegraph::SGObject* node, std::vector<Body>& bodies) {
    if (auto* group = dynamic_cast<LabelledGroup*>(node)) {
        for (auto* child : group->getChildren()) collectEatableBodies(child, bodies);
        return;
    }
    auto* leaf = dynamic_cast<LabelledNode*>(node);
    if (leaf == nullptr || leaf->label.rfind("c2:", 0) != 0) return;
    std::string model = leaf->label.substr(3);
    size_t given = model.find('(');
    if (given != std::string::npos) {
        bodies.push_back({leaf->label, std::stof(model.substr(given + 1))});
        return;
    }
    std::vector<PartBox> parts = modelParts(model);
    ASSERT_FALSE(parts.empty()) << "no model " << model;
    glm::vec3 low(1e9f), high(-1e9f);
    for (const PartBox& part : parts)
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec4 point((corner & 1) ? part.high.x : part.low.x, (corner & 2) ? part.high.y : part.low.y,
                            (corner & 4) ? part.high.z : part.low.z, 1.0f);
            glm::vec3 p(leaf->localMatrix() * point);
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    bodies.push_back({leaf->label, std::max(high.x - low.x, high.y - low.y)});
}

} // namespace

TEST(LevelMealsTest, Level1IsWinnableInSizeOrder) {
    const vex::FileText file(GRUMBIT_SOURCE_DIR "/data/scenes/level1.scene", vex::FileKind::Level);
    vex::testing::RecordingSceneBuilder builder;
    vex::loader::SceneParser parser(file.view(), "level1.scene", builder);
    ASSERT_EQ(parser.parse(), 0);
    ASSERT_FALSE(builder.kept.empty());

    std::vector<Body> bodies;
    collectEatableBodies(builder.kept.front(), bodies);
    auto goal = std::partition(bodies.begin(), bodies.end(), [](const Body& b) { return b.size != 2.0f; });
    EXPECT_EQ(bodies.end() - goal, 1) << "exactly one goal of size 2.0";
    bodies.erase(goal, bodies.end());
    ASSERT_GE(bodies.size(), 30u);

    // The first meals are all below the starting size; a few are a little too big for now.
    size_t tooBigAtFirst = std::count_if(bodies.begin(), bodies.end(), [](const Body& b) { return b.size >= 0.1f && b.size < 0.115f; });
    EXPECT_GE(tooBigAtFirst, 1u);

    // Eat whatever is smaller; every seventh meal grows the creature by 15 %.
    float size = 0.1f;
    int meals = 0;
    std::sort(bodies.begin(), bodies.end(), [](const Body& a, const Body& b) { return a.size < b.size; });
    for (const Body& body : bodies) {
        if (!(size > body.size)) break;
        ++meals;
        if (meals % 7 == 0) size *= 1.15f;
    }
    EXPECT_GE(meals, 30) << "stuck at size " << size;
}
