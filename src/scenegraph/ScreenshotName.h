// The file names of the F12 pictures: the local time to the second, numbered when that name is taken.
#pragma once

#include <ctime>
#include <filesystem>

namespace vex::scenegraph {

class ScreenshotName {
public:
    // grumbit-YYYYMMDD-HHMMSS.png in folder for the local time at, or grumbit-YYYYMMDD-HHMMSS-N.png
    // (N from 2) when that name is taken, so two pictures in the same second keep both.
    static std::filesystem::path freeName(const std::filesystem::path& folder, std::time_t at);
};

} // namespace vex::scenegraph
