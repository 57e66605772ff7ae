#include "physics/MouseLook.h"

#include <algorithm>
#include <cmath>

namespace vex::scenegraph {

namespace {
// Percent of a hundredth: look units per pixel are percent / 10000.
constexpr float kPercentPerUnit = 10000.0f;
} // namespace

float MouseLook::look(int offset, int sensitivityPercent) {
    return static_cast<float>(offset) * static_cast<float>(std::max(sensitivityPercent, 1)) / kPercentPerUnit;
}

int MouseLook::offset(float look, int sensitivityPercent) {
    return static_cast<int>(std::lround(look * kPercentPerUnit / static_cast<float>(std::max(sensitivityPercent, 1))));
}

int MouseLook::held(int position, int size) { return std::clamp(position, 0, std::max(size - 1, 0)); }

int MouseLook::heldOffset(int position, int size) { return held(position, size) - size / 2; }

} // namespace vex::scenegraph
