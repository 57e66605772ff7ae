// The byte layout cooking writes and mesh creation reads: magic, version, kind, counts, data.
#pragma once

#include "nx/NxTypes.h"

namespace vex::nx {

constexpr NxU32 kCookedMagic = 0x4D584E47; // "GNXM" in memory order
constexpr NxU32 kCookedVersion = 1;
constexpr NxU32 kCookedTriangleMesh = 1;
constexpr NxU32 kCookedConvexMesh = 2;
// A hull smaller than this (cubic metres) is no solid at all.
// Counts above this are no cooked mesh of ours.
constexpr NxU32 kMaxCookedCount = 1u << 26;
constexpr float kMinimumHullVolume = 1e-9f;

} // namespace vex::nx
