#include "scenegraph/OverlayCover.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace vex::scenegraph {

namespace {

// Texels whose whole 3 x 3 neighbourhood is clear and which lie off the picture's edges: a linear read
// anywhere inside such a texel blends only clear texels, whatever the wrap mode.
std::vector<char> clearInside(const std::vector<unsigned char>& alpha, int width, int height) {
    std::vector<char> clear(static_cast<std::size_t>(width) * height, 0);
    for (int y = 1; y + 1 < height; ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            bool allClear = true;
            for (int dy = -1; dy <= 1 && allClear; ++dy)
                for (int dx = -1; dx <= 1 && allClear; ++dx)
                    allClear = alpha[static_cast<std::size_t>(y + dy) * width + x + dx] == 0;
            clear[static_cast<std::size_t>(y) * width + x] = allClear;
        }
    }
    return clear;
}

// The longest run of columns [first, last) clear in every row of [bottom, top); empty when none.
std::pair<int, int> longestClearRun(const std::vector<char>& clear, int width, int bottom, int top) {
    std::pair<int, int> best{0, 0};
    int start = -1;
    for (int x = 0; x <= width; ++x) {
        bool columnClear = x < width;
        for (int y = bottom; y < top && columnClear; ++y) columnClear = clear[static_cast<std::size_t>(y) * width + x];
        if (columnClear && start < 0) start = x;
        if (!columnClear && start >= 0) {
            if (x - start > best.second - best.first) best = {start, x};
            start = -1;
        }
    }
    return best;
}

// Rows [bottom, top) drawn from the picture's edge inwards across reach columns.
struct Band {
    int bottom, top, reach;
};

// What a rectangle costs beyond its texels: llvmpipe shades a 4 x 4 block on both triangles' sides of the
// diagonal (about (width + height) / 4 blocks), and sets up each triangle. In texels of width + height.
constexpr long kRectangleCost = 64;

// The rectangles of bands [first, last) drawn together: the width they all reach, across all their rows,
// and beyond it what each reaches further, consecutive bands of one reach sharing a rectangle.
void addChunk(const std::vector<Band>& bands, std::size_t first, std::size_t last, std::vector<TexelRect>& rects) {
    int common = bands[first].reach;
    for (std::size_t band = first; band < last; ++band) common = std::min(common, bands[band].reach);
    if (common > 0) rects.push_back({0, bands[first].bottom, common, bands[last - 1].top});
    for (std::size_t band = first; band < last; ++band) {
        if (bands[band].reach == common) continue;
        if (band > first && bands[band].reach == bands[band - 1].reach)
            rects.back().top = bands[band].top;
        else
            rects.push_back({common, bands[band].bottom, bands[band].reach, bands[band].top});
    }
}

// The bands' texels as rectangles: consecutive bands go together where that saves more diagonal than it
// adds rectangles (thin bands drawn one by one have a diagonal as long as each band is wide, which
// doubles the shading of nearly all their blocks). Chosen by the cheapest split of the bands into runs.
std::vector<TexelRect> fromEdge(const std::vector<Band>& bands) {
    auto cost = [](const std::vector<TexelRect>& rects) {
        long total = 0;
        for (const TexelRect& rect : rects) total += rect.right - rect.left + rect.top - rect.bottom + kRectangleCost;
        return total;
    };
    // cheapest[i]: the cost of bands [0, i) split at their best; start[i]: where its last run starts.
    std::vector<long> cheapest(bands.size() + 1, std::numeric_limits<long>::max());
    std::vector<std::size_t> start(bands.size() + 1, 0);
    cheapest[0] = 0;
    std::vector<TexelRect> chunk;
    for (std::size_t last = 1; last <= bands.size(); ++last) {
        for (std::size_t first = 0; first < last; ++first) {
            chunk.clear();
            addChunk(bands, first, last, chunk);
            const long total = cheapest[first] + cost(chunk);
            if (total < cheapest[last]) {
                cheapest[last] = total;
                start[last] = first;
            }
        }
    }
    std::vector<std::size_t> ends{bands.size()};
    while (ends.back() > 0) ends.push_back(start[ends.back()]);
    std::reverse(ends.begin(), ends.end());
    std::vector<TexelRect> rects;
    for (std::size_t run = 1; run < ends.size(); ++run) addChunk(bands, ends[run - 1], ends[run], rects);
    return rects;
}

} // namespace

std::vector<TexelRect> OverlayCover::visibleRects(const std::vector<unsigned char>& alpha, int width, int height) {
    const std::vector<char> clear = clearInside(alpha, width, height);
    // Each band draws from the left edge to its clear run and from the run to the right edge.
    std::vector<Band> left, right;
    for (int bottom = 0; bottom < height; bottom += kBandRows) {
        const int top = std::min(height, bottom + kBandRows);
        std::pair<int, int> run = longestClearRun(clear, width, bottom, top);
        if (run.second - run.first < kShortestGap) run = {width, width};
        left.push_back({bottom, top, run.first});
        right.push_back({bottom, top, width - run.second});
    }
    std::vector<TexelRect> rects = fromEdge(left);
    for (const TexelRect& rect : fromEdge(right)) rects.push_back({width - rect.right, rect.bottom, width - rect.left, rect.top});
    return rects;
}

std::vector<float> OverlayCover::triangles(const std::vector<TexelRect>& rects, int width, int height) {
    std::vector<float> data;
    data.reserve(rects.size() * 6 * 2);
    for (const TexelRect& rect : rects) {
        const float u0 = static_cast<float>(rect.left) / width, u1 = static_cast<float>(rect.right) / width;
        const float v0 = static_cast<float>(rect.bottom) / height, v1 = static_cast<float>(rect.top) / height;
        // Counter-clockwise, as the window's culling keeps.
        const float corner[6][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v0}, {u1, v1}, {u0, v1}};
        for (const auto& [u, v] : corner) {
            data.push_back(2.0f * u - 1.0f);
            data.push_back(2.0f * v - 1.0f);
        }
    }
    return data;
}

} // namespace vex::scenegraph
