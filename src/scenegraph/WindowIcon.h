// The window's icon: the desktop icons the build draws (FOLDER/NxN/apps/grumbit.png), set on the window
// at every size found, so the task bar and the window switcher show the creature as the launcher does.
#pragma once

#include <filesystem>

struct GLFWwindow;

namespace vex::scenegraph {

class WindowIcon {
public:
    // The sizes looked for, as the build draws them.
    static constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

    // Sets every icon of folder that can be read on window and returns how many; an ERROR line names the
    // folder when none can (the window then keeps the desktop's default icon).
    static int apply(GLFWwindow* window, const std::filesystem::path& folder);
};

} // namespace vex::scenegraph
