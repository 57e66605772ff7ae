// Sounds by name: one OpenAL buffer and one source per sound file, loaded through ALUT.
// A process-wide single instance; creating it initialises ALUT (fatal on failure).
#pragma once

#include "base/Singleton.h"

#include <map>
#include <string>
#include <vector>

namespace vex::sound {

class SoundManager : public Singleton<SoundManager> {
public:
    // Destroys the manager, which releases every source and buffer and shuts ALUT down. Does nothing at
    // all when no manager exists or no sound was ever loaded.
    static void cleanup();

    // Loads "./sounds/" + file under name; a name already loaded keeps its first sound.
    void loadSound(const std::string& name, const std::string& file);
    // Starts (or restarts) the named sound and sets its looping; unknown names do nothing.
    void play(const std::string& name, bool loop);
    void stop(const std::string& name);
    // The volumes in percent (0 to 100, beyond that held to the range) of the music, the sound named
    // kMusic, and of the effects, every other sound; for the sounds loaded and those still to come. At
    // full volume the music plays at kMusicGain of its own level, so a meal's sound stands out over it.
    void setVolumes(int musicPercent, int effectsPercent);
    // The gain a sound of that name plays with.
    float gain(const std::string& name) const;

    static constexpr const char* kMusic = "background";
    // The music's gain at full volume: about 10.5 dB down, which puts the eating sound some 12 dB above
    // the music loop (both as the sound tool makes them).
    static constexpr float kMusicGain = 0.3f;

    const std::map<std::string, unsigned int>& getSources() const { return sources; }
    const std::vector<unsigned int>& getBuffers() const { return buffers; }

private:
    friend class Singleton<SoundManager>;
    SoundManager();
    ~SoundManager();

    void applyGain(const std::string& name, unsigned int source) const;

    std::map<std::string, unsigned int> sources;
    std::vector<unsigned int> buffers;
    float musicGain = kMusicGain;
    float effectsGain = 1.0f;
};

} // namespace vex::sound
