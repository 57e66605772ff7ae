// What the game plays, captured: OpenAL Soft's wave writer mixes in real time into a WAV file in the
// test's folder. Create it before the first sound is loaded (the device opens then); the file is
// complete once SoundManager::cleanup has closed the device.
#pragma once

#include "support/ScopedWorkDir.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace vex::testing {

class SoundCapture {
public:
    SoundCapture(const ScopedWorkDir& work, const std::string& fileName);

    // Waits until the named sound of the sound manager has finished playing (false after the time-out).
    static bool waitUntilPlayed(const std::string& name, double timeoutSeconds = 20.0);
    // Waits until the file holds at least this many samples of mixed output (false after the time-out).
    bool waitForSamples(std::size_t samples, double timeoutSeconds = 20.0) const;
    // Largest absolute 16-bit sample of the captured data; -1 when the file has no data chunk.
    int peak() const;
    // Samples of mixed output in the file so far.
    std::size_t samples() const;
    // Root-mean-square level, in dB of full scale, of the captured samples from `from` up to `to`, over
    // the stretch between the first and the last sample that stands out of the mixer's dither; -200
    // when none does.
    double levelDb(std::size_t from, std::size_t to) const;
    const std::filesystem::path& path() const { return wav; }

private:
    std::filesystem::path wav;
};

} // namespace vex::testing
