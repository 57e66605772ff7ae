// Cost of the camera's visibility test, which the mesh renderer asks once per sub-model and pass.
#include "scenegraph/ViewVolume.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <random>
#include <vector>

using vex::scenegraph::ViewVolume;

namespace {

// Boxes of 1 to 5 units scattered over a 200-unit level around the camera: some in view, most culled by a
// clip plane, none rejected by the sphere alone.
std::vector<std::array<float, 6>> scatteredBoxes(size_t count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-100.0f, 100.0f), size(1.0f, 5.0f);
    std::vector<std::array<float, 6>> boxes(count);
    for (auto& box : boxes) {
        const float x = place(random), y = place(random), z = place(random) * 0.1f, s = size(random);
        box = {x, y, z, x + s, y + s, z + s};
    }
    return boxes;
}

void BM_IsVisible(benchmark::State& state) {
    const ViewVolume camera(glm::perspective(60.0f * 0.017453293f, 4.0f / 3.0f, 0.01f, 1000.0f),
                            glm::lookAt(glm::vec3(0, -20, 8), glm::vec3(0, 0, 0), glm::vec3(0, 0, 1)), 0.52359837f,
                            0.01f, 1000.0f, 4.0f / 3.0f);
    const auto boxes = scatteredBoxes(static_cast<size_t>(state.range(0)));
    size_t visible = 0;
    for (auto _ : state) {
        visible = 0;
        for (const auto& b : boxes) visible += camera.isVisible(b[0], b[1], b[2], b[3], b[4], b[5]);
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["visible"] = static_cast<double>(visible);
}

} // namespace

BENCHMARK(BM_IsVisible)->Arg(100)->Arg(1000);
BENCHMARK_MAIN();
