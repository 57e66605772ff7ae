// Any bytes as the configuration file: read, or refused as the game refuses it ("Error reading config
// file"); a window size that is read fits the int setting it ends up in.
#include "core/StartupOptions.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vex::game::StartupOptions options;
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    if (!options.readConfig(text)) return 0;
    constexpr unsigned kLargest = static_cast<unsigned>(std::numeric_limits<int>::max());
    if ((options.width && *options.width > kLargest) || (options.height && *options.height > kLargest)) __builtin_trap();
    return 0;
}
