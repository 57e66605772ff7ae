#include "sim/Replay.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vex::sim {

using scenegraph::HeldMoves;

namespace {

constexpr const char* kMagic = "grumbit-sim replay 1";

std::string keysText(const HeldMoves& held) {
    std::string text;
    if (held.forward) text += 'F';
    if (held.backward) text += 'B';
    if (held.left) text += 'L';
    if (held.right) text += 'R';
    return text.empty() ? "-" : text;
}

bool same(const HeldMoves& a, const HeldMoves& b) {
    return a.forward == b.forward && a.backward == b.backward && a.left == b.left && a.right == b.right;
}

std::optional<HeldMoves> parseKeys(const std::string& text) {
    HeldMoves held;
    if (text == "-") return held;
    for (char key : text) {
        switch (key) {
        case 'F': held.forward = true; break;
        case 'B': held.backward = true; break;
        case 'L': held.left = true; break;
        case 'R': held.right = true; break;
        default: return std::nullopt;
        }
    }
    return held;
}

} // namespace

bool Replay::write(const std::string& path) const {
    std::ofstream out(path);
    char frameTime[64];
    std::snprintf(frameTime, sizeof frameTime, "%a", static_cast<double>(frameSeconds));
    out << kMagic << "\nseed " << seed << "\nframe-time " << frameTime << "\nstage " << stage << "\nframes "
        << frames.size() << "\n";
    for (size_t i = 0; i < frames.size();) {
        size_t run = 1;
        while (i + run < frames.size() && same(frames[i + run], frames[i])) ++run;
        out << run << ' ' << keysText(frames[i]) << '\n';
        i += run;
    }
    out.close();
    return static_cast<bool>(out);
}

std::optional<Replay> Replay::read(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::string line;
    if (!std::getline(in, line) || line != kMagic) {
        error = path + " is not a replay (its first line is not \"" + kMagic + "\")";
        return std::nullopt;
    }
    Replay replay;
    std::string name, frameTime;
    size_t count = 0;
    if (!(in >> name) || name != "seed" || !(in >> replay.seed) || !(in >> name) || name != "frame-time" ||
        !(in >> frameTime) || !(in >> name) || name != "stage" || !(in >> replay.stage) || !(in >> name) ||
        name != "frames" || !(in >> count)) {
        error = path + ": the header (seed, frame-time, stage, frames) is incomplete";
        return std::nullopt;
    }
    char* end = nullptr;
    replay.frameSeconds = static_cast<float>(std::strtod(frameTime.c_str(), &end));
    if (end == frameTime.c_str() || *end != '\0' || !(replay.frameSeconds > 0.0f) || replay.frameSeconds > 1.0f ||
        replay.stage < 0 || replay.stage > 10) {
        error = path + ": the frame time or the stage is out of range";
        return std::nullopt;
    }
    size_t run = 0;
    std::string keys;
    while (replay.frames.size() < count && in >> run >> keys) {
        std::optional<HeldMoves> held = parseKeys(keys);
        if (!held || run == 0 || run > count - replay.frames.size()) {
            error = path + ": a run of frames is malformed (\"" + std::to_string(run) + " " + keys + "\")";
            return std::nullopt;
        }
        replay.frames.insert(replay.frames.end(), run, *held);
    }
    if (replay.frames.size() != count) {
        error = path + ": " + std::to_string(replay.frames.size()) + " of " + std::to_string(count) + " frames";
        return std::nullopt;
    }
    return replay;
}

} // namespace vex::sim
