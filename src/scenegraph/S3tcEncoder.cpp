#include "scenegraph/S3tcEncoder.h"

#include <stb_dxt.h>

#include <algorithm>
#include <cstddef>

namespace vex::scenegraph {

std::vector<unsigned char> S3tcEncoder::encode(const MipChain::Level& level, int channels, bool withAlpha) {
    const int blocksWide = (level.width + 3) / 4, blocksHigh = (level.height + 3) / 4;
    const std::size_t blockBytes = withAlpha ? 16 : 8;
    std::vector<unsigned char> blocks(static_cast<std::size_t>(blocksWide) * blocksHigh * blockBytes);
    unsigned char* out = blocks.data();
    unsigned char rgba[16 * 4];
    for (int blockRow = 0; blockRow < blocksHigh; ++blockRow) {
        for (int blockColumn = 0; blockColumn < blocksWide; ++blockColumn) {
            for (int y = 0; y < 4; ++y) {
                const int row = std::min(blockRow * 4 + y, level.height - 1);
                for (int x = 0; x < 4; ++x) {
                    const int column = std::min(blockColumn * 4 + x, level.width - 1);
                    const unsigned char* bgra =
                        &level.texels[(static_cast<std::size_t>(row) * level.width + column) * channels];
                    unsigned char* texel = &rgba[(y * 4 + x) * 4];
                    texel[0] = bgra[2];
                    texel[1] = bgra[1];
                    texel[2] = bgra[0];
                    texel[3] = channels == 4 ? bgra[3] : 255;
                }
            }
            stb_compress_dxt_block(out, rgba, withAlpha ? 1 : 0, STB_DXT_NORMAL);
            out += blockBytes;
        }
    }
    return blocks;
}

} // namespace vex::scenegraph
