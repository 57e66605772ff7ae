// The toon ramp's bands as the material programs get them: where each begins, its level, rows with fewer
// and with more bands than the programs draw.
#include "scenegraph/ToonBands.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using vex::scenegraph::ToonBands;

namespace {

// A row of width texels: each run is (first texel, grey level), in order from texel 0.
std::vector<unsigned char> row(int width, const std::vector<std::pair<int, unsigned char>>& runs) {
    std::vector<unsigned char> grey(static_cast<size_t>(width));
    for (size_t run = 0; run < runs.size(); ++run) {
        const int end = run + 1 < runs.size() ? runs[run + 1].first : width;
        for (int x = runs[run].first; x < end; ++x) grey[static_cast<size_t>(x)] = runs[run].second;
    }
    return grey;
}

} // namespace

TEST(ToonBands, LimitsAndLevelsComeFromTheRunsOfTheRow) {
    const struct {
        const char* name;
        int width;
        std::vector<std::pair<int, unsigned char>> runs;
        glm::vec3 limits;
        glm::vec4 levels;
        int count;
    } cases[] = {
        {"the game's four bands", 256, {{0, 112}, {46, 160}, {115, 215}, {205, 255}},
         {46 / 256.0f, 115 / 256.0f, 205 / 256.0f}, {112 / 255.0f, 160 / 255.0f, 215 / 255.0f, 1.0f}, 4},
        {"bands one texel wide", 4, {{0, 10}, {1, 20}, {2, 30}, {3, 40}}, {0.25f, 0.5f, 0.75f},
         {10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f}, 4},
        {"two bands: the missing ones never begin and keep the last level", 8, {{0, 50}, {6, 200}},
         {0.75f, 2.0f, 2.0f}, {50 / 255.0f, 200 / 255.0f, 200 / 255.0f, 200 / 255.0f}, 2},
        {"one level throughout", 16, {{0, 90}}, {2.0f, 2.0f, 2.0f}, glm::vec4(90 / 255.0f), 1},
        {"a single texel", 1, {{0, 255}}, {2.0f, 2.0f, 2.0f}, glm::vec4(1.0f), 1},
        {"darker again towards the light", 10, {{0, 200}, {5, 100}}, {0.5f, 2.0f, 2.0f},
         {200 / 255.0f, 100 / 255.0f, 100 / 255.0f, 100 / 255.0f}, 2},
        {"six bands: the fourth reaches to the bright end", 12, {{0, 1}, {2, 2}, {4, 3}, {6, 4}, {8, 5}, {10, 6}},
         {2 / 12.0f, 4 / 12.0f, 6 / 12.0f}, {1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 4 / 255.0f}, 6},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<unsigned char> grey = row(test.width, test.runs);
        const ToonBands bands(grey.data(), test.width);
        for (int band = 0; band < 3; ++band) EXPECT_FLOAT_EQ(bands.limits()[band], test.limits[band]) << band;
        for (int band = 0; band < 4; ++band) EXPECT_FLOAT_EQ(bands.levels()[band], test.levels[band]) << band;
        EXPECT_EQ(bands.runs(), test.count);
    }
}
