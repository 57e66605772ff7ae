// Sounds by name on the real OpenAL Soft: buffers and sources, looping, the fatal paths and clean-up.
// Each test runs in a fresh folder holding a copy of the staged sounds; the captures in a process of their own.
#include "sound/SoundManager.h"
#include "support/OwnProcess.h"
#include "support/ScopedWorkDir.h"
#include "support/SoundCapture.h"

#include <AL/al.h>
#include <AL/alut.h>
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

using vex::sound::SoundManager;
namespace fs = std::filesystem;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        work.copyFromGame("sounds");
    }

    vex::testing::ScopedWorkDir work;
};

// The bytes of a WAV file's "data" chunk: its samples.
std::uint32_t wavDataBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char riff[12];
    in.read(riff, sizeof riff);
    char id[4];
    std::uint32_t size = 0;
    while (in.read(id, 4) && in.read(reinterpret_cast<char*>(&size), 4)) {
        if (std::string(id, 4) == "data") return size;
        in.seekg(size + (size & 1), std::ios::cur);
    }
    return 0;
}

// What the process holds on the heap, mapped blocks included.
size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

// A loaded sound costs its samples: the buffer holds the file's samples as they are, and loading the
// largest one grows the heap by little more. (OpenAL's own several megabytes come with its context, when
// the manager starts, whether or not a sound is loaded.)
TEST_F(SoundManagerTest, EachSoundHoldsItsSamplesAndNoMore) {
    SoundManager& sounds = SoundManager::instance();
    for (const char* file : {"background.wav", "eat.wav", "grow.wav"}) {
        SCOPED_TRACE(file);
        const std::uint32_t samples = wavDataBytes(fs::path("sounds") / file);
        ASSERT_GT(samples, 0u);
        const long before = static_cast<long>(heapInUse());
        sounds.loadSound(file, file);
        const long grown = static_cast<long>(heapInUse()) - before;
        ALint size = 0;
        alGetBufferi(sounds.getBuffers().back(), AL_SIZE, &size);
        EXPECT_EQ(static_cast<std::uint32_t>(size), samples);
        EXPECT_LE(grown, static_cast<long>(samples) + 64 * 1024);
    }
}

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
class SoundOutputTest : public SoundManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SoundOutputTest, EatingIsHeardOnlyWhenPlayed) {
    const bool playEating = GetParam();
    vex::testing::expectPassInOwnProcess([&] {
        vex::testing::SoundCapture capture(work, "out.wav");
        SoundManager& sounds = SoundManager::instance();
        sounds.loadSound("eating", "eat.wav");
        if (playEating) {
            sounds.play("eating", false);
            ASSERT_TRUE(capture.waitUntilPlayed("eating")) << "the chomp was not mixed to its end";
        }
        // A quarter of a second of output at the writer's 44100 Hz, so the silent case has as much to
        // judge as the played one.
        ASSERT_TRUE(capture.waitForSamples(44100 / 4)) << "the wave writer did not get the output in time";
        SoundManager::cleanup(); // closes the device, which completes the file
        ASSERT_TRUE(fs::exists(capture.path()));
        int peak = capture.peak();
        ASSERT_GE(peak, 0) << "no data chunk";
        if (playEating)
            EXPECT_GT(peak, 2000);
        else
            EXPECT_LT(peak, 50); // the mixer's dither only
    });
}

INSTANTIATE_TEST_SUITE_P(Capture, SoundOutputTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Played" : "Silent"; });

// The volumes reach every source, loaded before or after they are set: the music, "background", at its
// share of the effects' level, the other sounds at the effects volume; values beyond the range are held.
TEST_F(SoundManagerTest, VolumesSetTheGainOfTheMusicAndOfTheEffects) {
    SoundManager& sounds = SoundManager::instance();
    sounds.loadSound("background", "background.wav");
    auto sourceGain = [&](const char* name) {
        ALfloat gain = -1.0f;
        alGetSourcef(sounds.getSources().at(name), AL_GAIN, &gain);
        return gain;
    };
    EXPECT_FLOAT_EQ(sourceGain("background"), SoundManager::kMusicGain) << "full volume by default";
    struct Row {
        int music, effects;
        float musicGain, effectsGain;
    } rows[] = {{50, 100, 0.5f * SoundManager::kMusicGain, 1.0f},
                {100, 30, SoundManager::kMusicGain, 0.3f},
                {0, 0, 0.0f, 0.0f},
                {250, -5, SoundManager::kMusicGain, 0.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.music) + " / " + std::to_string(row.effects));
        sounds.setVolumes(row.music, row.effects);
        if (sounds.getSources().count("eating") == 0) sounds.loadSound("eating", "eat.wav");
        EXPECT_FLOAT_EQ(sourceGain("background"), row.musicGain);
        EXPECT_FLOAT_EQ(sourceGain("eating"), row.effectsGain);
        EXPECT_FLOAT_EQ(sounds.gain("growing"), row.effectsGain) << "a sound still to come";
    }
}

// What the player hears at the default volumes: the chomp at least 10 dB above the music loop, each
// measured on the wave writer's output while it plays alone.
TEST_F(SoundManagerTest, EatingStandsTenDecibelsAboveTheMusic) {
    vex::testing::expectPassInOwnProcess([&] {
        vex::testing::SoundCapture capture(work, "mix.wav");
        SoundManager& sounds = SoundManager::instance();
        sounds.loadSound("background", "background.wav");
        sounds.loadSound("eating", "eat.wav");
        sounds.setVolumes(100, 100);
        sounds.play("eating", false);
        ASSERT_TRUE(capture.waitUntilPlayed("eating"));
        const std::size_t musicFrom = capture.samples();
        sounds.play("background", true);
        ASSERT_TRUE(capture.waitForSamples(musicFrom + 44100 / 2)) << "half a second of music";
        sounds.stop("background");
        const std::size_t musicTo = capture.samples();
        SoundManager::cleanup();
        const double eating = capture.levelDb(0, musicFrom), music = capture.levelDb(musicFrom, musicTo);
        EXPECT_GT(eating, -30.0) << "the chomp was heard";
        EXPECT_GT(music, -60.0) << "the music was heard";
        EXPECT_GE(eating - music, 10.0) << "eating " << eating << " dB, music " << music << " dB";
    });
}
