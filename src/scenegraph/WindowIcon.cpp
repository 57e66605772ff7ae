#include "scenegraph/WindowIcon.h"

#include "base/Log.h"

#include <FreeImage.h>
#include <GLFW/glfw3.h>

#include <string>
#include <vector>

namespace vex::scenegraph {
namespace {

// One icon as GLFW takes it: rows from the top, 8-bit RGBA.
struct IconPixels {
    int size = 0;
    std::vector<unsigned char> rgba;
};

bool readIcon(const std::filesystem::path& path, int size, IconPixels& icon) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    FIBITMAP* loaded = FreeImage_Load(FIF_PNG, path.c_str(), 0);
    if (!loaded) return false;
    FIBITMAP* image = FreeImage_ConvertTo32Bits(loaded);
    FreeImage_Unload(loaded);
    if (!image) return false;
    const bool usable = static_cast<int>(FreeImage_GetWidth(image)) == size &&
                        static_cast<int>(FreeImage_GetHeight(image)) == size;
    if (usable) {
        icon.size = size;
        icon.rgba.resize(static_cast<size_t>(size) * size * 4);
        // FreeImage keeps the rows bottom up and each pixel as BGRA (on little-endian machines).
        for (int y = 0; y < size; ++y) {
            const BYTE* row = FreeImage_GetScanLine(image, size - 1 - y);
            unsigned char* out = &icon.rgba[static_cast<size_t>(y) * size * 4];
            for (int x = 0; x < size; ++x) {
                out[4 * x + 0] = row[4 * x + FI_RGBA_RED];
                out[4 * x + 1] = row[4 * x + FI_RGBA_GREEN];
                out[4 * x + 2] = row[4 * x + FI_RGBA_BLUE];
                out[4 * x + 3] = row[4 * x + FI_RGBA_ALPHA];
            }
        }
    }
    FreeImage_Unload(image);
    return usable;
}

} // namespace

int WindowIcon::apply(GLFWwindow* window, const std::filesystem::path& folder) {
    std::vector<IconPixels> icons;
    for (int size : kSizes) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        IconPixels icon;
        if (readIcon(folder / sizeName / "apps" / "grumbit.png", size, icon)) icons.push_back(std::move(icon));
    }
    if (icons.empty()) {
        logError("No window icon in %s\n", folder.c_str());
        return 0;
    }
    std::vector<GLFWimage> images;
    for (IconPixels& icon : icons) images.push_back(GLFWimage{icon.size, icon.size, icon.rgba.data()});
    glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
    logDebug("Window icon: %zu sizes from %s\n", images.size(), folder.c_str());
    return static_cast<int>(images.size());
}

} // namespace vex::scenegraph
