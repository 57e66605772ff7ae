#include "scenegraph/OverlayCover.h"

#include <algorithm>
#include <cstddef>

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

} // namespace

std::vector<TexelRect> OverlayCover::visibleRects(const std::vector<unsigned char>& alpha, int width, int height) {
    const std::vector<char> clear = clearInside(alpha, width, height);
    std::vector<TexelRect> rects;
    // Bands with the same clear run grow the rectangles of the band below instead of adding their own.
    std::pair<int, int> previousRun{-1, -1};
    std::size_t previousFirst = 0;
    for (int bottom = 0; bottom < height; bottom += kBandRows) {
        const int top = std::min(height, bottom + kBandRows);
        std::pair<int, int> run = longestClearRun(clear, width, bottom, top);
        if (run.second - run.first < kShortestGap) run = {width, width};
        if (run == previousRun) {
            for (std::size_t i = previousFirst; i < rects.size(); ++i) rects[i].top = top;
            continue;
        }
        previousRun = run;
        previousFirst = rects.size();
        if (run.first > 0) rects.push_back({0, bottom, run.first, top});
        if (run.second < width) rects.push_back({run.second, bottom, width, top});
    }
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
