// Mipmap chains built on the CPU: level sizes as GL halves them, the rounded 2 x 2 means, padded rows.
#include "scenegraph/MipChain.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using vex::scenegraph::MipChain;

TEST(MipChain, HalvesEachSideDownToOneByOne) {
    struct Row {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    } rows[] = {
        {8, 8, {{8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {1024, 768, {{1024, 768}, {512, 384}, {256, 192}, {128, 96}, {64, 48}, {32, 24}, {16, 12}, {8, 6},
                     {4, 3}, {2, 1}, {1, 1}}},
        {5, 3, {{5, 3}, {2, 1}, {1, 1}}},
        {1, 4, {{1, 4}, {1, 2}, {1, 1}}},
        {256, 1, {{256, 1}, {128, 1}, {64, 1}, {32, 1}, {16, 1}, {8, 1}, {4, 1}, {2, 1}, {1, 1}}},
        {1, 1, {{1, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        const std::vector<unsigned char> pixels(static_cast<size_t>(row.width) * row.height * 3, 7);
        const MipChain chain(pixels.data(), row.width, row.height, 3, row.width * 3);
        ASSERT_EQ(chain.levels().size(), row.sizes.size());
        for (size_t lod = 0; lod < row.sizes.size(); ++lod) {
            const MipChain::Level& level = chain.levels()[lod];
            EXPECT_EQ(std::make_pair(level.width, level.height), row.sizes[lod]) << "level " << lod;
            EXPECT_EQ(level.texels, std::vector<unsigned char>(static_cast<size_t>(level.width) * level.height * 3, 7))
                << "a flat picture stays flat at level " << lod;
        }
    }
}

TEST(MipChain, EachTexelIsTheRoundedMeanOfTheFourAboveItPerChannel) {
    // 3 x 2, two channels a texel, rows padded to 8 bytes: the padding and the odd third column are left out.
    const unsigned char pixels[] = {
        0,  100, 1,  200, 99, 99, 0xEE, 0xEE, // bottom row, then padding
        2,  101, 2,  200, 99, 99, 0xEE, 0xEE, // top row
    };
    const MipChain chain(pixels, 3, 2, 2, 8);
    ASSERT_EQ(chain.levels().size(), 2u);
    EXPECT_EQ(chain.channels(), 2);
    EXPECT_EQ(chain.levels()[0].texels, (std::vector<unsigned char>{0, 100, 1, 200, 99, 99, 2, 101, 2, 200, 99, 99}));
    // (0 + 1 + 2 + 2 + 2) / 4 rounds 1.25 to 1; (100 + 200 + 101 + 200 + 2) / 4 rounds 150.25 to 150.
    EXPECT_EQ(chain.levels()[1].texels, (std::vector<unsigned char>{1, 150}));
}

TEST(MipChain, ASideOfOneAveragesAlongTheOtherSideOnly) {
    const unsigned char column[] = {10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 41, 0, 0, 0}; // 1 x 4, 4-byte rows
    const MipChain chain(column, 1, 4, 1, 4);
    ASSERT_EQ(chain.levels().size(), 3u);
    EXPECT_EQ(chain.levels()[1].texels, (std::vector<unsigned char>{15, 36})); // 35.5 rounds up
    EXPECT_EQ(chain.levels()[2].texels, (std::vector<unsigned char>{26}));     // (15 + 15 + 36 + 36 + 2) / 4
}
