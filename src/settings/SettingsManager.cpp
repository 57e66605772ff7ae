#include "settings/SettingsManager.h"

#include "base/DataFile.h"
#include "base/Log.h"
#include "settings/ArchiveShape.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vex::settings {
namespace {

struct DefaultInt {
    const char* name;
    int value;
};
constexpr DefaultInt kDefaultInts[] = {
    {"fullscreen", 0}, {"height", 768}, {"invert mouse", 0}, {"show mouse", 1}, {"width", 1024},
    {SettingsManager::kMouseSensitivity, 100}, {SettingsManager::kMusicVolume, 100},
    {SettingsManager::kEffectsVolume, 100},
};

// The archive's top level after the header: keys, then the string map, then the int map, each map as a
// count followed by key/value pairs in the map's (ascending) order.
template <class Archive, class Map>
void saveMap(Archive& archive, const Map& map) {
    int count = static_cast<int>(map.size());
    archive << boost::serialization::make_nvp("count", count);
    logInfo("Maplen: %d\n", count);
    for (const auto& [key, value] : map) {
        archive << boost::serialization::make_nvp("key", key);
        archive << boost::serialization::make_nvp("value", value);
        if constexpr (std::is_same_v<typename Map::mapped_type, int>)
            logInfo("Save [%s] = %d\n", key.c_str(), value);
        else
            logInfo("Save [%s] = %s\n", key.c_str(), value.c_str());
    }
}

template <class Archive, class Map>
void loadMap(Archive& archive, Map& map) {
    int count = 0;
    archive >> boost::serialization::make_nvp("count", count);
    logInfo("Maplen: %d\n", count);
    if (count < 0) throw std::runtime_error("negative count");
    for (int i = 0; i < count; ++i) {
        std::string key;
        typename Map::mapped_type value{};
        archive >> boost::serialization::make_nvp("key", key);
        archive >> boost::serialization::make_nvp("value", value);
        if constexpr (std::is_same_v<typename Map::mapped_type, int>)
            logInfo("Load [%s] = %d\n", key.c_str(), value);
        else
            logInfo("Load [%s] = %s\n", key.c_str(), value.c_str());
        map[key] = value;
    }
}

// The root's closing tag must follow the last entry the counts announced: entries after a count that is
// too small would be dropped by the next save. Consumes the rest, so the archive's own wind-up finds the
// stream at its end (it throws from its destructor on a stream that holds something else).
void readClosingTag(std::istream& stream) {
    const std::string rest((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    const size_t start = rest.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || rest.compare(start, 21, "</boost_serialization") != 0)
        throw std::runtime_error("entries after the last count");
    stream.setstate(std::ios::failbit);
}

// An archive that holds an int setting in its string map has its two maps the wrong way round: read as
// it stands, the ints would land among the strings and every later start would ignore them.
bool holdsIntSetting(const std::map<std::string, std::string>& strings, const std::vector<std::string>& intNames) {
    return std::any_of(strings.begin(), strings.end(), [&](const auto& entry) {
        return std::find(intNames.begin(), intNames.end(), entry.first) != intNames.end();
    });
}

// Holds an exclusive lock on a folder while it lives (none when the folder cannot be opened): copies of
// the game that save into one folder at the same time read, merge and write one after the other.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder)
        : descriptor(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (descriptor >= 0) ::flock(descriptor, LOCK_EX);
    }
    ~FolderLock() {
        if (descriptor >= 0) ::close(descriptor); // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int descriptor;
};

} // namespace

SettingsManager::SettingsManager() {
    logDebug("Instantiate settings manager\n");
    logDebug("Create new Settings\n");
    std::copy(std::begin(kDefaultKeys), std::end(kDefaultKeys), keys);
}

SettingsManager::~SettingsManager() {
    logDebug("Closing settings...\n");
    if (!fileName.empty()) save(fileName);
}

void SettingsManager::cleanup() {
    if (!exists()) return;
    logDebug("Cleanup settings manager\n");
    SettingsManager& settings = instance();
    if (!settings.fileName.empty()) settings.save(settings.fileName);
    destroy();
}

std::vector<std::string> SettingsManager::intSettingNames() {
    std::vector<std::string> names;
    for (const DefaultInt& entry : kDefaultInts) names.emplace_back(entry.name);
    return names;
}

int SettingsManager::defaultInt(std::string_view name) {
    for (const DefaultInt& entry : kDefaultInts)
        if (name == entry.name) return entry.value;
    return 0;
}

void SettingsManager::storeDefaults() {
    for (const DefaultInt& entry : kDefaultInts) ints.emplace(entry.name, entry.value);
}

int SettingsManager::getInt(std::string_view name) const {
    auto found = ints.find(name);
    return found != ints.end() ? found->second : defaultInt(name);
}

void SettingsManager::setInt(const std::string& name, int value) { ints[name] = value; }

bool SettingsManager::load(const std::string& file) {
    logDebug("Loading settings from %s\n", file.c_str());
    fileName = file;
    // A named pipe would block the start for ever and a device would read without end: only a regular
    // file within the limit is opened, anything else is refused like an archive of the wrong shape.
    switch (DataFile::check(file, FileKind::Settings)) {
    case DataFile::Verdict::Missing:
        logInfo("No settings in %s yet, starting from the defaults\n", file.c_str());
        storeDefaults();
        loaded = current();
        return false;
    case DataFile::Verdict::Readable: break;
    default: fatal(kExitFatal, LogLevel::Emergency, "Error reading settings file %s\n", file.c_str());
    }
    std::ifstream stream(file);
    if (!stream) fatal(kExitFatal, LogLevel::Emergency, "Error opening settings file %s\n", file.c_str());
    if (!read(stream)) fatal(kExitFatal, LogLevel::Emergency, "Error reading settings file %s\n", file.c_str());
    loaded = current();
    return true;
}

bool SettingsManager::read(std::istream& stream) {
    Values values = current();
    if (!parse(stream, values)) return false;
    std::copy(values.keys.begin(), values.keys.end(), keys);
    strings = std::move(values.strings);
    ints = std::move(values.ints);
    return true;
}

SettingsManager::Values SettingsManager::current() const {
    Values values;
    std::copy(std::begin(keys), std::end(keys), values.keys.begin());
    values.strings = strings;
    values.ints = ints;
    return values;
}

bool SettingsManager::parse(std::istream& stream, Values& values) {
    // Read aside and taken over only once the whole archive is good. A "keys" count below 9 reads only
    // that many codes, so the others keep their current values.
    int readKeys[KeyCount];
    std::copy(values.keys.begin(), values.keys.end(), readKeys);
    std::map<std::string, std::string> readStrings;
    IntMap readInts;
    std::istringstream archiveText;
    try {
        // A directory reads as an error here, a file with the wrong layout before the library sees it.
        archiveText.str(std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()));
        if (stream.bad() || !ArchiveShape::matches(archiveText.view())) return false;
        // The element names are judged by ArchiveShape; the library's own check can read past a name.
        boost::archive::xml_iarchive archive(archiveText, boost::archive::no_xml_tag_checking);
        archive >> boost::serialization::make_nvp("keys", readKeys);
        loadMap(archive, readStrings);
        loadMap(archive, readInts);
        readClosingTag(archiveText);
    } catch (const std::exception&) {
        return false;
    }
    if (holdsIntSetting(readStrings, intSettingNames())) return false;
    std::copy(std::begin(readKeys), std::end(readKeys), values.keys.begin());
    for (auto& [key, value] : readStrings) values.strings[key] = std::move(value);
    for (const auto& [key, value] : readInts) values.ints[key] = value;
    return true;
}

bool SettingsManager::write(std::ostream& stream) const { return write(stream, current()); }

bool SettingsManager::write(std::ostream& stream, const Values& values) {
    try {
        {
            boost::archive::xml_oarchive archive(stream);
            int written[KeyCount];
            std::copy(values.keys.begin(), values.keys.end(), written);
            archive << boost::serialization::make_nvp("keys", written);
            saveMap(archive, values.strings);
            saveMap(archive, values.ints);
        } // the archive's destructor writes the closing tag
        stream.flush();
        return stream.good();
    } catch (const std::exception&) {
        return false;
    }
}

SettingsManager::Values SettingsManager::mergedWithFile() const {
    Values merged = current();
    // Only a regular file within the limit is read back: a pipe planted there since would block the save.
    if (DataFile::inspect(fileName, FileKind::Settings) != DataFile::Verdict::Readable) return merged;
    std::ifstream stream(fileName);
    Values saved = *loaded;
    if (!stream || !parse(stream, saved)) return merged;
    bool tookTheirs = false;
    for (size_t i = 0; i < merged.keys.size(); ++i)
        if (merged.keys[i] == loaded->keys[i] && saved.keys[i] != merged.keys[i]) {
            merged.keys[i] = saved.keys[i];
            tookTheirs = true;
        }
    // A name this copy left as it found it (or never had) takes the file's value.
    const auto takeUnchanged = [&tookTheirs](auto& ours, const auto& found, const auto& theirs) {
        for (const auto& [name, value] : theirs) {
            const auto was = found.find(name);
            const auto now = ours.find(name);
            const bool changedHere = now != ours.end() && (was == found.end() || was->second != now->second);
            if (!changedHere && (now == ours.end() || now->second != value)) {
                ours[name] = value;
                tookTheirs = true;
            }
        }
    };
    takeUnchanged(merged.strings, loaded->strings, saved.strings);
    takeUnchanged(merged.ints, loaded->ints, saved.ints);
    if (tookTheirs)
        logInfo("Settings in %s were changed by another copy of the game: keeping those changes and this one's\n",
                fileName.c_str());
    return merged;
}

bool SettingsManager::save(const std::string& file) const {
    logDebug("Saving settings to %s\n", file.c_str());
    namespace fs = std::filesystem;
    // The folder may have been removed while the game ran; the settings of this run still go there.
    std::error_code error;
    const fs::path folder = fs::path(file).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error) && fs::create_directories(folder, error))
        logInfo("Created the folder %s again for the settings\n", folder.c_str());
    const FolderLock turn(folder);
    const Values values = loaded && file == fileName ? mergedWithFile() : current();
    std::ostringstream text;
    bool saved = write(text, values);
    // A name of its own beside the archive, created new: never an existing file, nor a link planted under
    // a fixed name, is written through, and the rename below replaces the archive in one step.
    std::string temporary = file + ".XXXXXX";
    const int descriptor = saved ? ::mkostemp(temporary.data(), O_CLOEXEC) : -1;
    saved = descriptor >= 0 && DataFile::writeWhole(descriptor, text.view());
    if (descriptor >= 0 && ::close(descriptor) != 0) saved = false;
    if (saved && std::rename(temporary.c_str(), file.c_str()) == 0) return true;
    if (descriptor >= 0) ::unlink(temporary.c_str());
    if (fs::exists(file, error))
        logError("Couldn't save settings to %s, the previous file is kept\n", file.c_str());
    else
        logError("Couldn't save settings to %s, the settings of this run are lost\n", file.c_str());
    return false;
}

} // namespace vex::settings
