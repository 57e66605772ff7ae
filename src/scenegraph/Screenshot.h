// F12: the frame about to be shown, saved as a PNG of the window's size in the screenshot folder.
#pragma once

#include "base/Singleton.h"

#include <filesystem>
#include <string>

namespace vex::scenegraph {

class Screenshot : public Singleton<Screenshot> {
public:
    // Where the pictures go (created when the first one is saved); "screenshots" by default.
    void setFolder(const std::filesystem::path& folder) { this->folder = folder; }
    // Asks for the next frame to be saved, on the game thread (a key callback). Each request gets a
    // picture of its own: two presses within one frame save it and the frame after.
    void request() { ++pending; }
    // Game thread, with the finished frame in the back buffer of the current window, before the swap:
    // saves it under a free ScreenshotName when a picture is pending and logs INFO "Screenshot saved to
    // PATH" once the file is written whole and closed; otherwise an ERROR line with the reason, and the
    // partial file is removed.
    void captureIfRequested();

private:
    friend class Singleton<Screenshot>;
    Screenshot() = default;

    std::filesystem::path folder = "screenshots";
    int pending = 0;
};

} // namespace vex::scenegraph
