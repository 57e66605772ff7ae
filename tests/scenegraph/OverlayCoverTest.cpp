// Where the overlay is drawn: every texel a filtered read could see as not clear stays covered, the
// clear middle is left out, and the triangles map the picture onto the window as the full quad does.
#include "scenegraph/OverlayCover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

using vex::scenegraph::OverlayCover;
using vex::scenegraph::TexelRect;

namespace {

struct Picture {
    int width, height;
    std::vector<unsigned char> alpha;
    Picture(int width, int height, unsigned char fill) : width(width), height(height), alpha(width * height, fill) {}
    unsigned char& at(int x, int y) { return alpha[static_cast<std::size_t>(y) * width + x]; }
};

bool covered(const std::vector<TexelRect>& rects, int x, int y) {
    int hits = 0;
    for (const TexelRect& r : rects) hits += x >= r.left && x < r.right && y >= r.bottom && y < r.top;
    EXPECT_LE(hits, 1) << "texel " << x << "," << y << " drawn twice would blend twice";
    return hits == 1;
}

// A vignette: opaque-ish frame of the given thickness, clear inside, optionally a speck in the middle.
Picture frame(int width, int height, int thickness) {
    Picture picture(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < thickness || y < thickness || x >= width - thickness || y >= height - thickness) picture.at(x, y) = 90;
    return picture;
}

// The game's kind of vignette: clear inside an ellipse, darker towards the corners.
Picture vignette(int width, int height) {
    Picture picture(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = (x + 0.5f) / width * 2 - 1, dy = (y + 0.5f) / height * 2 - 1;
            const float d = dx * dx * 0.8f + dy * dy;
            if (d > 0.6f) picture.at(x, y) = static_cast<unsigned char>(std::min(255.0f, (d - 0.6f) * 400));
        }
    }
    return picture;
}

} // namespace

TEST(OverlayCoverTest, CoversEveryTexelNextToInkAndLeavesTheClearMiddleOut) {
    struct Row {
        const char* name;
        Picture picture;
        long expectedLeftOutAtLeast; // texels the rectangles leave out
    };
    Picture speck = frame(96, 64, 6);
    speck.at(48, 32) = 1; // one faint texel in the clear middle
    Picture opaque(40, 24, 255);
    Picture clear(40, 24, 0);
    Picture narrow = frame(40, 40, 13); // a clear middle of 14 columns: too narrow to leave out
    std::vector<Row> rows;
    rows.push_back({"frame", frame(96, 64, 6), (96 - 14) * (64 - 2 * 8)});
    rows.push_back({"speck", speck, 1000});
    rows.push_back({"opaque", opaque, 0});
    rows.push_back({"clear", clear, (40 - 2) * (24 - 2 * 8)});
    rows.push_back({"narrow", narrow, 0});
    rows.push_back({"vignette", vignette(256, 192), 256 * 192 / 3});
    for (Row& row : rows) {
        Picture& p = row.picture;
        const std::vector<TexelRect> rects = OverlayCover::visibleRects(p.alpha, p.width, p.height);
        long leftOut = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                if (covered(rects, x, y)) continue;
                ++leftOut;
                // A linear read in this texel blends its neighbours, which must all be clear and inside.
                ASSERT_TRUE(x > 0 && y > 0 && x < p.width - 1 && y < p.height - 1) << row.name << " edge " << x << "," << y;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        ASSERT_EQ(p.at(x + dx, y + dy), 0) << row.name << " left out next to ink at " << x << "," << y;
            }
        }
        EXPECT_GE(leftOut, row.expectedLeftOutAtLeast) << row.name;
        if (row.expectedLeftOutAtLeast == 0) {
            EXPECT_EQ(leftOut, 0) << row.name;
        }
    }
}

TEST(OverlayCoverTest, BandsWithTheSameGapShareTheirRectangles) {
    const Picture picture = frame(96, 64, 6);
    const std::vector<TexelRect> rects = OverlayCover::visibleRects(picture.alpha, 96, 64);
    // Bottom band whole, the middle bands' left parts merged, top band whole, the middle bands' right parts
    // merged.
    const std::vector<TexelRect> expected = {{0, 0, 96, 8}, {0, 8, 7, 56}, {0, 56, 96, 64}, {89, 8, 96, 56}};
    EXPECT_EQ(rects, expected);
}

// Under an ellipse every band has a clear run of its own. Drawn band by band, each band's two rectangles
// would have a diagonal as long as the band is wide, along which both triangles shade the same blocks:
// bands go together instead, under one rectangle as wide as they all reach.
TEST(OverlayCoverTest, BandsOfDifferentGapsShareTheWidthTheyAllReach) {
    const Picture picture = vignette(1024, 768); // the window's default size
    const std::vector<TexelRect> rects = OverlayCover::visibleRects(picture.alpha, picture.width, picture.height);
    long diagonals = 0, bandByBand = 0;
    for (const TexelRect& rect : rects) diagonals += rect.right - rect.left + rect.top - rect.bottom;
    for (int y = 0; y < picture.height; y += OverlayCover::kBandRows)
        for (const TexelRect& rect : rects)
            if (rect.bottom <= y && y < rect.top) bandByBand += rect.right - rect.left;
    EXPECT_LT(diagonals, bandByBand / 3);
}

TEST(OverlayCoverTest, TrianglesStretchThePictureOverTheWindowCounterClockwise) {
    const std::vector<TexelRect> rects = {{0, 0, 8, 4}, {4, 2, 8, 4}};
    const std::vector<float> data = OverlayCover::triangles(rects, 8, 4);
    ASSERT_EQ(data.size(), 2u * 6 * 2);
    const float* position = data.data();
    // The second rectangle spans the right half and the top half.
    EXPECT_FLOAT_EQ(position[12], 0.0f);
    EXPECT_FLOAT_EQ(position[13], 0.0f);
    EXPECT_FLOAT_EQ(position[16], 1.0f);
    EXPECT_FLOAT_EQ(position[17], 1.0f);
    for (int triangle = 0; triangle < 4; ++triangle) {
        const float* p = position + triangle * 6;
        const float area = (p[2] - p[0]) * (p[5] - p[1]) - (p[4] - p[0]) * (p[3] - p[1]);
        EXPECT_GT(area, 0.0f) << "triangle " << triangle << " faces the viewer";
    }
}
