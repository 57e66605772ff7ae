// A picture's mipmap chain down to 1 x 1, built on the CPU, so that an upload needs no mipmap generation
// by the driver. Pure computation: safe on any thread.
#pragma once

#include <vector>

namespace vex::scenegraph {

class MipChain {
public:
    struct Level {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> texels; // rows bottom first, tightly packed, channels bytes a texel
    };

    // pixels: height rows of rowBytes bytes each (rows may be padded), each holding width texels of channels
    // bytes. Every further level halves the size as GL does (floor, at least 1) and holds the rounded mean
    // of the 2 x 2 texels above it, per channel; an odd last row or column is left out.
    MipChain(const unsigned char* pixels, int width, int height, int channels, int rowBytes);

    int channels() const { return channelCount; }
    // Level 0 first, down to 1 x 1.
    const std::vector<Level>& levels() const { return chain; }

private:
    int channelCount;
    std::vector<Level> chain;
};

} // namespace vex::scenegraph
