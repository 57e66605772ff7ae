// The player's settings for the whole process: named ints and strings and the nine control keys,
// kept in a Boost XML archive that is read at start and written back at the end.
#pragma once

#include "base/KeyCodes.h"
#include "base/Singleton.h"

#include <array>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vex::settings {

class SettingsManager : public Singleton<SettingsManager> {
public:
    // Indices into keys.
    enum Key { Forward, Backward, TurnLeft, TurnRight, Jump, Fire, Spectate, Up, Down, KeyCount };

    // Saves to the file the settings came from (if any) and destroys the manager; safe without one. This is
    // the only way the manager ends: a process that exits any other way (a fatal error, exit() from a
    // library) writes nothing, so a failed start never overwrites the archive. (Test programs end it
    // between cases too, through Singletons::destroyAll.)
    static void cleanup();
    virtual ~SettingsManager();

    // Reads the archive over the current values and remembers the file for saving. Returns false when
    // the file does not exist (a first run: the defaults stay and are written at the end). An archive
    // that exists but cannot be read or parsed is fatal (EMERGENCY line naming the file, code 14).
    bool load(const std::string& file);
    // Reads an archive from the stream over the current values. Returns false, and changes nothing, when it
    // cannot be read: broken XML, a wrong element, a count that does not match the entries present,
    // anything but the closing tag after the last entry, or the two maps in swapped order (an int setting
    // in the string map).
    bool read(std::istream& stream);
    // Writes the archive to the stream; false when the stream fails.
    bool write(std::ostream& stream) const;
    // Writes the archive through a new temporary file of its own in the same directory (made again when
    // it was removed) that replaces the old one only once it is complete; on failure logs an ERROR saying
    // whether the old archive is kept or the settings are lost, and returns false. Saving back to the
    // archive that load read keeps what another copy of the game saved there since (a setting this copy
    // changed is written as this copy has it; every other one as the file has it now), and logs INFO when
    // it does; copies saving at the same time take turns.
    bool save(const std::string& file) const;

    // The named ints, looked up by any string (a name constant needs no std::string of its own).
    using IntMap = std::map<std::string, int, std::less<>>;

    // The value stored under name, or its default (defaultInt) when the archive had none.
    int getInt(std::string_view name) const;
    void setInt(const std::string& name, int value);

    // The settings of the menu's second settings page, in percent: the mouse look's speed (100: a
    // hundredth of a look unit per pixel) and the volumes of the music and of the other sounds.
    static constexpr const char* kMouseSensitivity = "mouse sensitivity";
    static constexpr const char* kMusicVolume = "music volume";
    static constexpr const char* kEffectsVolume = "effects volume";

    // What a setting reads as when no archive provides it: width 1024, height 768, fullscreen 0,
    // show mouse 1, invert mouse 0, mouse sensitivity, music volume and effects volume 100, anything
    // else 0.
    static int defaultInt(std::string_view name);
    // The names of the int settings the game reads (those with a default).
    static std::vector<std::string> intSettingNames();
    // W, S, A, D, space, left Ctrl, Tab, E, Q (GLFW 2 codes), by Key index.
    static constexpr int kDefaultKeys[KeyCount] = {'W', 'S', 'A', 'D', keys::Space, keys::LeftCtrl, keys::Tab, 'E', 'Q'};

    std::map<std::string, std::string> strings;
    IntMap ints;
    std::string fileName;
    int keys[KeyCount];

private:
    friend class Singleton<SettingsManager>;
    SettingsManager();

    // Everything the archive holds.
    struct Values {
        std::array<int, KeyCount> keys{};
        std::map<std::string, std::string> strings;
        IntMap ints;
    };
    Values current() const;
    // Reads an archive into values (which keep what it lacks); false, with values unchanged, as for read.
    static bool parse(std::istream& stream, Values& values);
    static bool write(std::ostream& stream, const Values& values);
    // What is to be saved to fileName: the current values over what the file holds now, where they
    // differ from what load found there.
    Values mergedWithFile() const;

    void storeDefaults();

    // The settings as load found them (the defaults where the archive did not exist yet); none before
    // load or for a broken archive.
    std::optional<Values> loaded;
};

} // namespace vex::settings
