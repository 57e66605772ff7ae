#include "sound/SoundManager.h"

#include "base/Log.h"

#include <AL/al.h>
#include <AL/alut.h>

namespace vex::sound {

SoundManager* SoundManager::single = nullptr;

SoundManager& SoundManager::instance() {
    if (single == nullptr) single = new SoundManager();
    return *single;
}

SoundManager::SoundManager() {
    if (alutInit(nullptr, nullptr) == AL_FALSE) fatal(kExitFatal, LogLevel::Emergency, "Couldn't initialize ALUT.\n");
}

void SoundManager::loadSound(const std::string& name, const std::string& file) {
    if (sources.count(name) != 0) return;
    std::string path = "./sounds/" + file;
    ALuint buffer = alutCreateBufferFromFile(path.c_str());
    if (buffer == AL_NONE) fatal(kExitFatal, LogLevel::Emergency, "Couldn't load sound %s\n", path.c_str());
    ALuint source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    buffers.push_back(buffer);
    sources[name] = source;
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
    if (single == nullptr || single->buffers.empty()) return;
    SoundManager& manager = *single;
    logInfo("Cleaning audio sources\n");
    while (!manager.sources.empty()) {
        auto first = manager.sources.begin();
        manager.stop(first->first);
        alDeleteSources(1, &first->second);
        manager.sources.erase(first);
    }
    logInfo("Cleaning audio buffers\n");
    alDeleteBuffers(static_cast<ALsizei>(manager.buffers.size()), manager.buffers.data());
    if (alutExit() == AL_FALSE) fatal(kExitFatal, LogLevel::Emergency, "Couldn't exit ALUT.\n");
    delete single;
    single = nullptr;
}

} // namespace vex::sound
