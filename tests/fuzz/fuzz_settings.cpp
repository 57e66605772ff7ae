// Any bytes as the settings archive: the whole archive loads, or it is refused (the game then stops with
// "Error reading settings file") and nothing it held changed. What loads is saved and read back to the
// same values, so the next start finds what this one left.
#include "settings/SettingsManager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vex::settings::SettingsManager;

struct Snapshot {
    std::vector<int> keys;
    std::map<std::string, std::string> strings;
    SettingsManager::IntMap ints;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const SettingsManager& settings) {
    return {std::vector<int>(std::begin(settings.keys), std::end(settings.keys)), settings.strings, settings.ints};
}

void reset(SettingsManager& settings) {
    settings.strings.clear();
    settings.ints = {{"width", 1024}};
    std::copy(std::begin(SettingsManager::kDefaultKeys), std::end(SettingsManager::kDefaultKeys), settings.keys);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SettingsManager& settings = SettingsManager::instance();
    reset(settings);
    const Snapshot before = snapshot(settings);
    std::istringstream archive(std::string(reinterpret_cast<const char*>(data), size));
    if (!settings.read(archive)) {
        if (!(snapshot(settings) == before)) __builtin_trap(); // a refused archive changed the settings
        return 0;
    }
    const Snapshot loaded = snapshot(settings);
    std::stringstream saved;
    if (!settings.write(saved)) __builtin_trap();
    reset(settings);
    if (!settings.read(saved) || !(snapshot(settings) == loaded)) __builtin_trap(); // the saved archive differs
    return 0;
}
