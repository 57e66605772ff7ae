#include "sound/SoundManager.h"

#include "base/DataFile.h"
#include "base/Log.h"

#include <AL/al.h>
#include <AL/alut.h>

#include <algorithm>

namespace vex::sound {

SoundManager::SoundManager() {
    if (alutInit(nullptr, nullptr) == AL_FALSE) fatal(kExitFatal, LogLevel::Emergency, "Couldn't initialize ALUT.\n");
}

void SoundManager::loadSound(const std::string& name, const std::string& file) {
    if (sources.count(name) != 0) return;
    std::string path = "./sounds/" + file;
    // ALUT would read a named pipe or a device without end: only a regular file within the limit goes to it.
    const DataFile::Verdict verdict = DataFile::check(path, FileKind::Sound);
    ALuint buffer = verdict == DataFile::Verdict::Readable || verdict == DataFile::Verdict::Missing
                        ? alutCreateBufferFromFile(path.c_str())
                        : AL_NONE;
    if (buffer == AL_NONE) fatal(kExitFatal, LogLevel::Emergency, "Couldn't load sound %s\n", path.c_str());
    ALuint source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    applyGain(name, source);
    buffers.push_back(buffer);
    sources[name] = source;
}

void SoundManager::setVolumes(int musicPercent, int effectsPercent) {
    musicGain = kMusicGain * static_cast<float>(std::clamp(musicPercent, 0, 100)) / 100.0f;
    effectsGain = static_cast<float>(std::clamp(effectsPercent, 0, 100)) / 100.0f;
    for (const auto& [name, source] : sources) applyGain(name, source);
}

float SoundManager::gain(const std::string& name) const { return name == kMusic ? musicGain : effectsGain; }

void SoundManager::applyGain(const std::string& name, unsigned int source) const {
    alSourcef(source, AL_GAIN, gain(name));
}

void SoundManager::play(const std::string& name, bool loop) {
    auto found = sources.find(name);
    if (found == sources.end()) return;
    alSourcePlay(found->second);
    alSourcei(found->second, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void SoundManager::stop(const std::string& name) {
    auto found = sources.find(name);
    if (found == sources.end()) return;
    alSourceStop(found->second);
}

void SoundManager::cleanup() {
    if (!exists() || instance().buffers.empty()) return;
    destroy();
}

SoundManager::~SoundManager() {
    if (!buffers.empty()) {
        logInfo("Cleaning audio sources\n");
        while (!sources.empty()) {
            auto first = sources.begin();
            stop(first->first);
            alDeleteSources(1, &first->second);
            sources.erase(first);
        }
        logInfo("Cleaning audio buffers\n");
        alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    }
    // The next manager initialises ALUT anew.
    if (alutExit() == AL_FALSE) fatal(kExitFatal, LogLevel::Emergency, "Couldn't exit ALUT.\n");
}

} // namespace vex::sound
