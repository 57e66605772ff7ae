#include "scenegraph/ToonBands.h"

namespace vex::scenegraph {

ToonBands::ToonBands(const unsigned char* grey, int width) {
    for (int x = 0; x < width; ++x) {
        if (x > 0 && grey[x] == grey[x - 1]) continue;
        if (runCount < kMostBands) {
            if (runCount > 0) limitsFound[runCount - 1] = static_cast<float>(x) / static_cast<float>(width);
            for (int band = runCount; band < kMostBands; ++band) levelsFound[band] = grey[x] / 255.0f;
        }
        ++runCount;
    }
}

} // namespace vex::scenegraph
