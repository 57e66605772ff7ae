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

    const std::map<std::string, unsigned int>& getSources() const { return sources; }
    const std::vector<unsigned int>& getBuffers() const { return buffers; }

private:
    friend class Singleton<SoundManager>;
    SoundManager();
    ~SoundManager();

    std::map<std::string, unsigned int> sources;
    std::vector<unsigned int> buffers;
};

} // namespace vex::sound
