#include "support/SoundCapture.h"

#include "sound/SoundManager.h"

#include <AL/al.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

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

int SoundCapture::peak() const {
    std::ifstream in(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t data = bytes.find("data", 12);
    if (data == std::string::npos || data + 8 > bytes.size()) return -1;
    int loudest = 0;
    for (size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
        const auto sample =
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    return loudest;
}

} // namespace vex::testing
