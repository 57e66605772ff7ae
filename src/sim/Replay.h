// Everything a play of the level simulator needs to happen again exactly: its seed, frame time, the
// creature's starting growth stage and the keys held in every frame. Written as a small text file:
//   grumbit-sim replay 1
//   seed 17
//   frame-time 0x1.111112p-6        (a hexadecimal float, so it reads back to the same bits)
//   stage 0
//   frames 7200
//   then runs of frames, one per line: a count and the keys held ("F", "B", "L", "R" or "-" for none).
#pragma once

#include "physics/SGActor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vex::sim {

class Replay {
public:
    uint64_t seed = 0;
    float frameSeconds = 1.0f / 60.0f;
    int stage = 0;
    std::vector<scenegraph::HeldMoves> frames;

    // False when the file cannot be written.
    bool write(const std::string& path) const;
    // The replay in the file, or nothing with the reason in error.
    static std::optional<Replay> read(const std::string& path, std::string& error);
};

} // namespace vex::sim
