#include "scenegraph/MipChain.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vex::scenegraph {

namespace {

MipChain::Level halved(const MipChain::Level& above, int channels) {
    MipChain::Level level;
    level.width = std::max(1, above.width / 2);
    level.height = std::max(1, above.height / 2);
    level.texels.resize(static_cast<std::size_t>(level.width) * level.height * channels);
    const std::size_t aboveRow = static_cast<std::size_t>(above.width) * channels;
    for (int row = 0; row < level.height; ++row) {
        // A side of 1 stays 1: its texel is taken twice.
        const unsigned char* lower = &above.texels[std::min(2 * row, above.height - 1) * aboveRow];
        const unsigned char* upper = &above.texels[std::min(2 * row + 1, above.height - 1) * aboveRow];
        unsigned char* out = &level.texels[static_cast<std::size_t>(row) * level.width * channels];
        for (int column = 0; column < level.width; ++column) {
            const std::size_t left = static_cast<std::size_t>(std::min(2 * column, above.width - 1)) * channels;
            const std::size_t right = static_cast<std::size_t>(std::min(2 * column + 1, above.width - 1)) * channels;
            for (int channel = 0; channel < channels; ++channel) {
                const int sum = lower[left + channel] + lower[right + channel] + upper[left + channel] +
                                upper[right + channel];
                *out++ = static_cast<unsigned char>((sum + 2) / 4);
            }
        }
    }
    return level;
}

} // namespace

MipChain::MipChain(const unsigned char* pixels, int width, int height, int channels, int rowBytes)
    : channelCount(channels) {
    Level base;
    base.width = width;
    base.height = height;
    const std::size_t packedRow = static_cast<std::size_t>(width) * channels;
    base.texels.resize(packedRow * height);
    for (int row = 0; row < height; ++row)
        std::memcpy(&base.texels[row * packedRow], pixels + static_cast<std::size_t>(row) * rowBytes, packedRow);
    chain.push_back(std::move(base));
    while (chain.back().width > 1 || chain.back().height > 1) chain.push_back(halved(chain.back(), channels));
}

} // namespace vex::scenegraph
