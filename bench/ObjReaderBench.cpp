// Reading a generated OBJ model of about one million triangles (positions, texture vertices, normals)
// with the game's reader and with tinyobjloader in the same run: seconds, MB/s, the ratio, and the
// peak memory each reader adds while it reads.
#include "base/FileText.h"
#include "loader/GameModelBuilder.h"
#include "loader/ObjParser.h"
#include "scenegraph/SGModel.h"
#include "scenegraph/SGSubModel.h"
#include "scenegraph/SubModelGeometry.h"

#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

constexpr int kGrid = 708; // (708 - 1)^2 quads = 999,698 triangles

std::string gModelPath;
double gFileMegabytes = 0.0;

// A rolling landscape of kGrid x kGrid vertices, each with its texture vertex and normal, written
// with six decimals as exporters do, as triangles with all three indices.
void writeModel(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    auto height = [](int x, int y) { return 0.35f * std::sin(x * 0.05f) * std::cos(y * 0.07f) + 0.01f * ((x * 7 + y * 13) % 17); };
    std::fprintf(file, "# benchmark landscape\no landscape\n");
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x) std::fprintf(file, "v %.6f %.6f %.6f\n", x * 0.01f - 3.5f, y * 0.01f - 3.5f, height(x, y));
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x) std::fprintf(file, "vt %.6f %.6f\n", x / float(kGrid - 1), y / float(kGrid - 1));
    for (int y = 0; y < kGrid; ++y) {
        for (int x = 0; x < kGrid; ++x) {
            const float dx = height(x + 1, y) - height(x - 1, y), dy = height(x, y + 1) - height(x, y - 1);
            const float length = std::sqrt(dx * dx + dy * dy + 0.0004f);
            std::fprintf(file, "vn %.6f %.6f %.6f\n", -dx / length, -dy / length, 0.02f / length);
        }
    }
    std::fprintf(file, "s 1\n");
    for (int y = 0; y + 1 < kGrid; ++y) {
        for (int x = 0; x + 1 < kGrid; ++x) {
            const int a = y * kGrid + x + 1, b = a + 1, c = a + kGrid + 1, d = a + kGrid;
            std::fprintf(file, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, c, c, c, b, b, b);
            std::fprintf(file, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, d, d, d, c, c, c);
        }
    }
    std::fclose(file);
    gFileMegabytes = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

// The game's path: the whole file into memory, then the scanner and parser into a model.
size_t readWithGame() {
    vex::scenegraph::SGModel model;
    const vex::FileText text(gModelPath, vex::FileKind::Model);
    vex::loader::GameModelBuilder builder(model);
    vex::loader::ObjParser(text.view(), gModelPath, builder).parse();
    return model.subModels().at(0)->geometry.corners.size() / 3;
}

size_t readWithTinyObj() {
    tinyobj::attrib_t attributes;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warnings, errors;
    tinyobj::LoadObj(&attributes, &shapes, &materials, &warnings, &errors, gModelPath.c_str(), nullptr, true);
    return shapes.at(0).mesh.indices.size() / 3;
}

void BM_ReadObj(benchmark::State& state, size_t (*reader)()) {
    size_t triangles = 0;
    for (auto _ : state) benchmark::DoNotOptimize(triangles = reader());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(gFileMegabytes * 1e6));
    state.counters["triangles"] = static_cast<double>(triangles);
}

BENCHMARK_CAPTURE(BM_ReadObj, grumbit, readWithGame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadObj, tinyobjloader, readWithTinyObj)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Remembers the seconds per read of every benchmark as it prints it.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

long residentKilobytes() {
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm && std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    if (statm) std::fclose(statm);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The peak resident memory one read adds, measured in a child process of its own.
double peakMegabytes(size_t (*reader)()) {
    int channel[2];
    if (pipe(channel) != 0) return -1.0;
    const pid_t child = fork();
    if (child == 0) {
        const long before = residentKilobytes();
        reader();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double added = static_cast<double>(usage.ru_maxrss - before) / 1024.0;
        (void)!write(channel[1], &added, sizeof added);
        _exit(0);
    }
    double added = -1.0;
    (void)!read(channel[0], &added, sizeof added);
    waitpid(child, nullptr, 0);
    close(channel[0]);
    close(channel[1]);
    return added;
}

} // namespace

int main(int argc, char** argv) {
    gModelPath = (std::filesystem::temp_directory_path() / ("grumbit_bench_" + std::to_string(getpid()) + ".obj")).string();
    writeModel(gModelPath);
    std::fprintf(stderr, "model: %s, %.1f MB, %d triangles\n", gModelPath.c_str(), gFileMegabytes, 2 * (kGrid - 1) * (kGrid - 1));
    // The readers' own log lines would drown the figures.
    std::freopen("/dev/null", "w", stderr);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.seconds["BM_ReadObj/grumbit/min_time:2.000/real_time"];
    const double theirs = reporter.seconds["BM_ReadObj/tinyobjloader/min_time:2.000/real_time"];
    std::printf("\n%-16s %10s %10s %14s\n", "reader", "seconds", "MB/s", "peak MB added");
    std::printf("%-16s %10.3f %10.1f %14.1f\n", "grumbit", ours, gFileMegabytes / ours, peakMegabytes(readWithGame));
    std::printf("%-16s %10.3f %10.1f %14.1f\n", "tinyobjloader", theirs, gFileMegabytes / theirs, peakMegabytes(readWithTinyObj));
    std::printf("ratio (tinyobjloader seconds / grumbit seconds): %.2f\n", theirs / ours);
    std::filesystem::remove(gModelPath);
    return 0;
}
