#include "support/SoundCapture.h"

#include "sound/SoundManager.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace vex::testing {

SoundCapture::SoundCapture(const ScopedWorkDir& work, const std::string& fileName) : wav(work.path() / fileName) {
    work.write("alsoft.conf", "[general]\ndrivers=wave\nchannels=mono\nsample-type=int16\n[wave]\nfile=" +
                                  wav.string() + "\n");
    ::unsetenv("ALSOFT_DRIVERS");
    ::setenv("ALSOFT_CONF", (work.path() / "alsoft.conf").c_str(), 1);
}

namespace {

// Polls the condition every 10 ms until it holds or the time-out passes.
template <typename Condition> bool waitFor(Condition condition, double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

constexpr std::size_t kWaveHeaderBytes = 44;

} // namespace

bool SoundCapture::waitUntilPlayed(const std::string& name, double timeoutSeconds) {
    const auto& sources = sound::SoundManager::instance().getSources();
    const auto found = sources.find(name);
    if (found == sources.end()) return false;
    return waitFor(
        [source = found->second] {
            ALint state = 0;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            return state == AL_STOPPED;
        },
        timeoutSeconds);
}

bool SoundCapture::waitForSamples(std::size_t samples, double timeoutSeconds) const {
    return waitFor(
        [&] {
            std::error_code error;
            const auto bytes = std::filesystem::file_size(wav, error);
            return !error && bytes >= kWaveHeaderBytes + 2 * samples;
        },
        timeoutSeconds);
}

namespace {

// The 16-bit samples of the file's data chunk; false when it has none.
bool readSamples(const std::filesystem::path& wav, std::vector<int>& samples) {
    std::ifstream in(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t data = bytes.find("data", 12);
    if (data == std::string::npos || data + 8 > bytes.size()) return false;
    for (size_t i = data + 8; i + 1 < bytes.size(); i += 2)
        samples.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    return true;
}

// Above the dither the mixer adds to silence (a few steps of the 16-bit range).
constexpr int kAudible = 64;

} // namespace

int SoundCapture::peak() const {
    std::vector<int> samples;
    if (!readSamples(wav, samples)) return -1;
    int loudest = 0;
    for (int sample : samples) loudest = std::max(loudest, std::abs(sample));
    return loudest;
}

std::size_t SoundCapture::samples() const {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(wav, error);
    return error || bytes < kWaveHeaderBytes ? 0 : (bytes - kWaveHeaderBytes) / 2;
}

double SoundCapture::levelDb(std::size_t from, std::size_t to) const {
    std::vector<int> samples;
    readSamples(wav, samples);
    to = std::min(to, samples.size());
    std::size_t first = to, last = from;
    for (std::size_t i = from; i < to; ++i) {
        if (std::abs(samples[i]) <= kAudible) continue;
        first = std::min(first, i);
        last = i + 1;
    }
    if (first >= last) return -200.0;
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return 10.0 * std::log10(sum / static_cast<double>(last - first) / (32768.0 * 32768.0));
}

} // namespace vex::testing
