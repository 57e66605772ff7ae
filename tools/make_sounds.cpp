// Writes the game's sounds into <gameDir>/sounds/: the looping background tune, the chomp of a meal
// and the rising sound of a growth step. 16-bit mono PCM WAV files, which ALUT reads.
#include "ToolSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

double midiFrequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Attack, exponential fall towards a sustain level, release at the end: no clicks at either edge.
double envelope(double t, double length, double attack, double release, double decayRate) {
    if (t < 0.0 || t > length + release) return 0.0;
    double level = t < attack ? t / attack : 0.55 + 0.45 * std::exp(-(t - attack) * decayRate);
    if (t > length) level *= 1.0 - (t - length) / release;
    return level;
}

// Adds a note to a buffer that wraps around, so tails past the end sound at the start of the loop.
void addNote(Samples& out, double start, double length, double frequency, double volume, bool bass) {
    const double release = bass ? 0.06 : 0.09;
    const int first = static_cast<int>(start * kRate);
    const int count = static_cast<int>((length + release) * kRate);
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        double phase = 2.0 * kPi * frequency * t;
        double tone = bass ? (2.0 / kPi) * std::asin(std::sin(phase)) // triangle: round and soft
                           : std::sin(phase) + 0.25 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase);
        double value = tone * envelope(t, length, bass ? 0.012 : 0.008, release, bass ? 3.0 : 5.0) * volume;
        out[static_cast<size_t>(first + i) % out.size()] += value;
    }
}

void normalise(Samples& samples, double peak) {
    double maximum = 0.0;
    for (double s : samples) maximum = std::max(maximum, std::fabs(s));
    if (maximum > 0.0)
        for (double& s : samples) s *= peak / maximum;
}

bool writeWav(const std::filesystem::path& path, const Samples& samples) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    auto put32 = [file](uint32_t v) { uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; std::fwrite(b, 1, 4, file); };
    auto put16 = [file](uint16_t v) { uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)}; std::fwrite(b, 1, 2, file); };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, file);
    put32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    std::fwrite("data", 1, 4, file);
    put32(dataBytes);
    for (double s : samples) put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0))));
    return std::fclose(file) == 0;
}

struct Note {
    int midi;
    double beats;
};

// Eight bars in C major at 120 beats a minute (16 seconds): a bouncy melody over an oom-pah bass
// and a quiet off-beat shaker.
Samples backgroundTune() {
    const double beat = 0.5;
    const std::vector<std::vector<Note>> melody = {
        {{76, .5}, {79, .5}, {84, 1}, {79, .5}, {76, .5}, {79, 1}},
        {{81, .5}, {79, .5}, {76, .5}, {72, .5}, {74, 1}, {76, 1}},
        {{77, .5}, {81, .5}, {84, 1}, {81, .5}, {77, .5}, {74, 1}},
        {{79, .5}, {83, .5}, {86, .5}, {83, .5}, {79, 2}},
        {{76, .5}, {79, .5}, {84, 1}, {86, .5}, {84, .5}, {79, 1}},
        {{81, .5}, {84, .5}, {81, .5}, {76, .5}, {79, 2}},
        {{77, .5}, {76, .5}, {74, .5}, {77, .5}, {79, .5}, {77, .5}, {76, .5}, {74, .5}},
        {{72, 1}, {79, .5}, {76, .5}, {72, 1.5}, {0, .5}},
    };
    // Chord root per half bar (C, Am, F, G, C, Am, F-G, C).
    const int roots[16] = {48, 48, 45, 45, 41, 41, 43, 43, 48, 48, 45, 45, 41, 43, 48, 48};
    Samples out(static_cast<size_t>(melody.size() * 4 * beat * kRate), 0.0);
    double time = 0.0;
    for (const auto& bar : melody) {
        for (const Note& note : bar) {
            if (note.midi != 0) addNote(out, time, note.beats * beat * 0.85, midiFrequency(note.midi), 0.5, false);
            time += note.beats * beat;
        }
    }
    for (int half = 0; half < 16; ++half) {
        double start = half * 2 * beat;
        addNote(out, start, beat * 0.7, midiFrequency(roots[half]), 0.55, true);
        addNote(out, start + beat, beat * 0.6, midiFrequency(roots[half] + 7), 0.4, true);
    }
    std::mt19937 noise(7);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    for (int offbeat = 0; offbeat < 32; ++offbeat) {
        const int first = static_cast<int>((offbeat + 0.5) * beat * kRate);
        for (int i = 0; i < kRate / 25; ++i)
            out[static_cast<size_t>(first + i) % out.size()] += white(noise) * 0.06 * std::exp(-i * 120.0 / kRate);
    }
    normalise(out, 0.3);
    return out;
}

// Two quick bites: a falling low tone with a crunch of filtered noise each.
Samples chomp() {
    Samples out(static_cast<size_t>(0.24 * kRate), 0.0);
    std::mt19937 noise(11);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    for (double biteStart : {0.0, 0.11}) {
        double filtered = 0.0, phase = 0.0;
        const int first = static_cast<int>(biteStart * kRate);
        for (int i = 0; first + i < static_cast<int>(out.size()) && i < kRate / 10; ++i) {
            double t = static_cast<double>(i) / kRate;
            double frequency = 420.0 * std::exp(-t * 14.0) + 110.0;
            phase += 2.0 * kPi * frequency / kRate;
            filtered += (white(noise) - filtered) * 0.35;
            double attack = std::min(1.0, t / 0.003);
            out[static_cast<size_t>(first + i)] +=
                attack * std::exp(-t * 38.0) * (0.8 * std::sin(phase) + 0.9 * filtered);
        }
    }
    normalise(out, 0.6);
    return out;
}

// A bright upward sweep over an octave and a half with a little vibrato.
Samples growing() {
    const double length = 0.75;
    Samples out(static_cast<size_t>(length * kRate), 0.0);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double frequency = 330.0 * std::pow(3.0, t / length) * (1.0 + 0.015 * std::sin(2.0 * kPi * 9.0 * t));
        phase += 2.0 * kPi * frequency / kRate;
        double level = std::min(1.0, t / 0.03) * std::min(1.0, (length - t) / 0.2);
        out[i] = level * (std::sin(phase) + 0.35 * std::sin(2.0 * phase) + 0.12 * std::sin(3.0 * phase));
    }
    normalise(out, 0.5);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = tools::outputFolder(argc, argv, "sounds");
    if (!folder) return 1;
    const std::filesystem::path& dir = *folder;
    bool written = writeWav(dir / "background.wav", backgroundTune()) && writeWav(dir / "eat.wav", chomp()) &&
                   writeWav(dir / "grow.wav", growing());
    if (!written) {
        std::fprintf(stderr, "Couldn't write the sounds into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
