#include "scenegraph/ScreenshotName.h"

#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace vex::scenegraph {

fs::path ScreenshotName::freeName(const fs::path& folder, std::time_t at) {
    std::tm local{};
    localtime_r(&at, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "grumbit-%Y%m%d-%H%M%S", &local);
    fs::path name = folder / (std::string(stamp) + ".png");
    std::error_code error;
    for (int number = 2; fs::exists(name, error); ++number)
        name = folder / (std::string(stamp) + "-" + std::to_string(number) + ".png");
    return name;
}

} // namespace vex::scenegraph
