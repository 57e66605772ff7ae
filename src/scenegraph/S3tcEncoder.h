// S3TC block compression of mipmap levels: DXT1 for colour alone, DXT5 for colour with alpha, the formats
// GL drivers pick for the generic compressed formats. Done here so that it can run on worker threads
// instead of inside the upload. Pure computation: safe on any thread.
#pragma once

#include "scenegraph/MipChain.h"

#include <vector>

namespace vex::scenegraph {

class S3tcEncoder {
public:
    // The level's 4 x 4 blocks, row of blocks by row of blocks from the bottom, as a compressed upload of
    // the level takes them: 8 bytes a block for DXT1, 16 for DXT5. channels: 3 for BGR texels, 4 for BGRA
    // (texels without alpha are opaque). Blocks that reach past the level's edge repeat its last texels.
    static std::vector<unsigned char> encode(const MipChain::Level& level, int channels, bool withAlpha);
};

} // namespace vex::scenegraph
