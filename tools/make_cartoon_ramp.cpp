// Writes <gameDir>/images/cartoon.png: the toon ramp that the material programs look their light
// bands up in. The bottom row, read as grey levels from dark (unlit) to bright (facing the light),
// holds four flat bands; the rows above repeat it so the picture can be looked at.
#include "ToolSupport.h"

#include <FreeImage.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr unsigned kWidth = 256;
constexpr unsigned kHeight = 16;

struct Band {
    float upTo; // the band covers lit fractions below this
    unsigned char grey;
};

// Shadowed, turned away, lit, facing the light; the darkest band keeps the colour readable.
constexpr Band kBands[] = {{0.18f, 112}, {0.45f, 160}, {0.8f, 215}, {1.01f, 255}};

unsigned char greyAt(unsigned x) {
    const float lit = (static_cast<float>(x) + 0.5f) / static_cast<float>(kWidth);
    for (const Band& band : kBands)
        if (lit < band.upTo) return band.grey;
    return kBands[3].grey;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = tools::outputFolder(argc, argv, "images");
    if (!folder) return 1;
    const std::string path = (*folder / "cartoon.png").string();
    FreeImage_Initialise();
    FIBITMAP* image = FreeImage_Allocate(kWidth, kHeight, 24);
    for (unsigned y = 0; y < kHeight; ++y) {
        for (unsigned x = 0; x < kWidth; ++x) {
            const unsigned char grey = greyAt(x);
            RGBQUAD colour{grey, grey, grey, 0};
            FreeImage_SetPixelColor(image, x, y, &colour);
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, image, path.c_str(), 0);
    FreeImage_Unload(image);
    FreeImage_DeInitialise();
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
