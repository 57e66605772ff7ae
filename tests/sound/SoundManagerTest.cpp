// Sounds by name on the real OpenAL Soft: buffers and sources, looping, the fatal paths and clean-up.
// Each test runs in a fresh folder holding a copy of the staged sounds; the captures run in a process of their own.
#include "sound/SoundManager.h"
#include "support/ScopedWorkDir.h"

#include <AL/al.h>
#include <AL/alut.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using vex::sound::SoundManager;
namespace fs = std::filesystem;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        work.copyFromGame("sounds");
    }

    // Points OpenAL Soft at its wave writer, which mixes in real time into the given file.
    fs::path captureInto(const std::string& name) {
        fs::path wav = work.path() / name;
        work.write("alsoft.conf", "[general]\ndrivers=wave\nchannels=mono\nsample-type=int16\n[wave]\nfile=" +
                                      wav.string() + "\n");
        ::unsetenv("ALSOFT_DRIVERS");
        ::setenv("ALSOFT_CONF", (work.path() / "alsoft.conf").c_str(), 1);
        return wav;
    }

    vex::testing::ScopedWorkDir work;
};

// Largest absolute 16-bit sample in the data chunk of a WAV file.
int peakOf(const fs::path& wav) {
    std::ifstream in(wav, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t data = bytes.find("data", 12);
    if (data == std::string::npos || data + 8 > bytes.size()) return -1;
    int peak = 0;
    for (size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
        int16_t sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

// Bytes of mono 16-bit output at the writer's default 44100 Hz in a quarter of a second.
constexpr std::uintmax_t kQuarterSecond = 44100 / 4 * 2;

// Polls the condition until it holds or ten seconds have passed; true when it held.
template <typename Condition>
bool waitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

TEST_F(SoundManagerTest, LoadingANameTwiceKeepsTheFirstSound) {
    SoundManager& sounds = SoundManager::instance();
    sounds.loadSound("eating", "eat.wav");
    unsigned int firstSource = sounds.getSources().at("eating");
    sounds.loadSound("eating", "eat.wav");
    sounds.loadSound("eating", "grow.wav");
    EXPECT_EQ(sounds.getBuffers().size(), 1u);
    ASSERT_EQ(sounds.getSources().size(), 1u);
    EXPECT_EQ(sounds.getSources().at("eating"), firstSource);
    ALint buffer = 0;
    alGetSourcei(firstSource, AL_BUFFER, &buffer);
    EXPECT_EQ(static_cast<unsigned int>(buffer), sounds.getBuffers()[0]);

    sounds.loadSound("growing", "grow.wav");
    EXPECT_EQ(sounds.getBuffers().size(), 2u);
    EXPECT_EQ(sounds.getSources().size(), 2u);
}

TEST_F(SoundManagerTest, PlaySetsLoopingAfterStartingAndStopStops) {
    SoundManager& sounds = SoundManager::instance();
    sounds.loadSound("background", "background.wav");
    unsigned int source = sounds.getSources().at("background");
    ALint looping = -1, state = 0;

    sounds.play("background", true);
    alGetSourcei(source, AL_LOOPING, &looping);
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(looping, AL_TRUE);
    EXPECT_EQ(state, AL_PLAYING);

    sounds.play("background", false);
    alGetSourcei(source, AL_LOOPING, &looping);
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(looping, AL_FALSE);
    EXPECT_EQ(state, AL_PLAYING);

    sounds.stop("background");
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);

    sounds.play("nothing-by-that-name", true);
    sounds.stop("nothing-by-that-name");
    EXPECT_EQ(sounds.getSources().size(), 1u);
}

TEST_F(SoundManagerTest, MissingFileEndsWithItsPath) {
    EXPECT_EXIT(SoundManager::instance().loadSound("eating", "missing.wav"), ::testing::ExitedWithCode(14),
                "^\\[EMERGENCY\\] Couldn't load sound \\./sounds/missing\\.wav\n$");
}

TEST_F(SoundManagerTest, CleanupWithoutSoundsDoesNothing) {
    testing::internal::CaptureStderr();
    SoundManager::cleanup(); // no manager yet: must not create one
    SoundManager& sounds = SoundManager::instance();
    SoundManager::cleanup(); // a manager without sounds: stays, and so does ALUT
    EXPECT_EQ(&SoundManager::instance(), &sounds);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ALuint probe = alutCreateBufferHelloWorld();
    EXPECT_NE(probe, AL_NONE) << "ALUT was shut down";
    alDeleteBuffers(1, &probe);
}

TEST_F(SoundManagerTest, CleanupReleasesEverythingAndEndsTheManager) {
    SoundManager::instance().loadSound("eating", "eat.wav");
    SoundManager::instance().loadSound("growing", "grow.wav");
    SoundManager::instance().play("eating", true);
    testing::internal::CaptureStderr();
    SoundManager::cleanup();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[INFO]      Cleaning audio sources\n[INFO]      Cleaning audio buffers\n");
    EXPECT_EQ(alutCreateBufferHelloWorld(), static_cast<ALuint>(AL_NONE)) << "ALUT still initialised";

    SoundManager& fresh = SoundManager::instance(); // initialises ALUT again
    EXPECT_TRUE(fresh.getSources().empty());
    EXPECT_TRUE(fresh.getBuffers().empty());
    fresh.loadSound("eating", "eat.wav");
    EXPECT_EQ(fresh.getBuffers().size(), 1u);
}

// What reaches the device: the chomp puts sound into the captured output; a loaded but silent
// manager leaves it silent but for dither (so the check can tell the two apart).
class SoundOutputTest : public SoundManagerTest, public ::testing::WithParamInterface<bool> {
protected:
    // The capture, in the death test's child: OpenAL Soft picks its driver once per process, when it
    // first starts, so the wave writer is only taken where no sound was made before. Exits 0 when the
    // output is as it must be, else 1 with the reason on stderr.
    [[noreturn]] void capture(bool playEating) {
        auto fail = [](const char* reason) {
            std::fprintf(stderr, "%s\n", reason);
            std::exit(1);
        };
        fs::path wav = captureInto("out.wav");
        SoundManager& sounds = SoundManager::instance();
        sounds.loadSound("eating", "eat.wav");
        if (playEating) sounds.play("eating", false);
        // The writer mixes in real time: wait until the chomp has been mixed to its end and a quarter of
        // a second of output is in the file, so the silent case has as much to judge as the played one.
        const ALuint source = sounds.getSources().at("eating");
        if (!waitUntil([&] {
                ALint state = AL_STOPPED;
                alGetSourcei(source, AL_SOURCE_STATE, &state);
                std::error_code missing;
                return state != AL_PLAYING && fs::file_size(wav, missing) > kQuarterSecond && !missing;
            }))
            fail("the wave writer did not get the output within the time-out");
        SoundManager::cleanup(); // closes the device, which completes the file
        if (!fs::exists(wav)) fail("no output file");
        const int peak = peakOf(wav);
        if (peak < 0) fail("no data chunk");
        if (playEating && peak <= 2000) fail("the chomp is not in the output");
        if (!playEating && peak >= 50) fail("more than the mixer's dither in the silent output");
        std::exit(0);
    }
};

TEST_P(SoundOutputTest, EatingIsHeardOnlyWhenPlayed) {
    EXPECT_EXIT(capture(GetParam()), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Capture, SoundOutputTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Played" : "Silent"; });
