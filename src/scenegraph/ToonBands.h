// The flat light bands of a toon ramp, read from its row of grey levels: runs of one level, from the unlit
// end (lit fraction 0) to the end facing the light (1). The material programs pick a pixel's band by
// comparing its lit fraction with the limits, a few instructions where a texture lookup cost many.
// Pure computation: safe on any thread.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace vex::scenegraph {

class ToonBands {
public:
    static constexpr int kMostBands = 4;

    // grey: width levels, the unlit end first (width at least 1). Runs after the fourth are left out: the
    // fourth band reaches to the bright end.
    ToonBands(const unsigned char* grey, int width);

    // Where the second, third and fourth bands begin, as lit fractions; 2 (never reached) for a band the
    // ramp lacks. A run starting at texel i begins at i / width, where a linear lookup of the ramp turns
    // half-way from the texel before it.
    const glm::vec3& limits() const { return limitsFound; }
    // The level of each band, 0 to 1; a band the ramp lacks keeps the level of the one before.
    const glm::vec4& levels() const { return levelsFound; }
    // The runs of the row, those left out included.
    int runs() const { return runCount; }

private:
    glm::vec3 limitsFound{2.0f};
    glm::vec4 levelsFound{0.0f};
    int runCount = 0;
};

} // namespace vex::scenegraph
