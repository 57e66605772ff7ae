#include "scenegraph/GlyphOutline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vex::scenegraph {

namespace {

// A linear read of the coverage at (u, v) in 0..1 as the glyph textures are read (wrap GL_CLAMP): the
// place clamped to the cell, the texels beyond its edges clear.
float linearRead(const std::vector<unsigned char>& ink, int width, int height, float u, float v) {
    const float x = std::clamp(u, 0.0f, 1.0f) * width - 0.5f, y = std::clamp(v, 0.0f, 1.0f) * height - 0.5f;
    const int left = static_cast<int>(std::floor(x)), bottom = static_cast<int>(std::floor(y));
    const float across = x - left, up = y - bottom;
    auto texel = [&](int column, int row) -> float {
        if (column < 0 || column >= width || row < 0 || row >= height) return 0.0f;
        return ink[static_cast<std::size_t>(row) * width + column];
    };
    const float lower = texel(left, bottom) + across * (texel(left + 1, bottom) - texel(left, bottom));
    const float upper = texel(left, bottom + 1) + across * (texel(left + 1, bottom + 1) - texel(left, bottom + 1));
    return (lower + up * (upper - lower)) / 255.0f;
}

} // namespace

std::vector<unsigned char> GlyphOutline::inkOutlineShadow(const std::vector<unsigned char>& ink, int width,
                                                          int height) {
    // The eight taps round the circle, every 45 degrees from +x.
    float tapX[8], tapY[8];
    for (int i = 0; i < 8; ++i) {
        const double angle = i * 0.78539816339744831;
        tapX[i] = kReach * static_cast<float>(std::cos(angle));
        tapY[i] = kReach * static_cast<float>(std::sin(angle));
    }
    auto toByte = [](float value) { return static_cast<unsigned char>(std::lround(value * 255.0f)); };
    std::vector<unsigned char> baked(ink.size() * 3);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::size_t at = static_cast<std::size_t>(row) * width + column;
            const float u = (column + 0.5f) / width, v = (row + 0.5f) / height;
            float outline = 0.0f;
            for (int i = 0; i < 8; ++i)
                outline = std::max(outline, linearRead(ink, width, height, u + tapX[i], v + tapY[i]));
            baked[3 * at] = ink[at];
            baked[3 * at + 1] = toByte(outline);
            baked[3 * at + 2] = toByte(linearRead(ink, width, height, u + kShadowOffsetX, v + kShadowOffsetY));
        }
    }
    return baked;
}

} // namespace vex::scenegraph
