#include "scenegraph/Screenshot.h"

#include "scenegraph/ScreenshotName.h"

#include "platform/BindingCache.h"
#include "base/DataFile.h"
#include "base/Log.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <FreeImage.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace vex::scenegraph {
namespace {

namespace fs = std::filesystem;

// The back buffer of the default frame buffer as a 24-bit picture; rows come bottom-up from GL, the
// order FreeImage keeps them in. The default frame buffer stays bound: the swap shows it next.
FIBITMAP* readFrame(int width, int height) {
    platform::BindingCache::instance().bindFramebuffer(0);
    GLint readBuffer = 0, alignment = 4;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glReadBuffer(GL_BACK);
    const int pitch = (width * 3 + alignment - 1) / alignment * alignment;
    std::vector<BYTE> pixels(static_cast<std::size_t>(pitch) * height);
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, pixels.data());
    glReadBuffer(static_cast<GLenum>(readBuffer));
    return FreeImage_ConvertFromRawBits(pixels.data(), width, height, pitch, 24, FI_RGBA_RED_MASK,
                                        FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
}

// Writes the picture as a PNG into a file created new at path (never through an existing file or a
// link), forced to the disk and closed. On any failure the partial file is removed and the reason kept.
bool savePng(FIBITMAP* picture, const fs::path& path, std::string& reason) {
    FIMEMORY* memory = FreeImage_OpenMemory();
    BYTE* bytes = nullptr;
    DWORD size = 0;
    const bool encoded = memory && FreeImage_SaveToMemory(FIF_PNG, picture, memory, PNG_DEFAULT) &&
                         FreeImage_AcquireMemory(memory, &bytes, &size) && size > 0;
    bool saved = false;
    if (!encoded) {
        reason = "the picture could not be encoded";
    } else if (const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
               file < 0) {
        reason = std::strerror(errno);
    } else {
        saved = DataFile::writeWhole(file, std::string_view(reinterpret_cast<const char*>(bytes), size));
        if (!saved) reason = std::strerror(errno);
        if (::close(file) != 0 && saved) {
            saved = false;
            reason = std::strerror(errno);
        }
        if (!saved) ::unlink(path.c_str());
    }
    if (memory) FreeImage_CloseMemory(memory);
    return saved;
}

} // namespace

void Screenshot::captureIfRequested() {
    if (pending == 0) return;
    --pending;
    GLFWwindow* window = glfwGetCurrentContext();
    if (!window) return;
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path path = ScreenshotName::freeName(folder, std::time(nullptr));
    FIBITMAP* picture = width > 0 && height > 0 ? readFrame(width, height) : nullptr;
    std::string reason = "the frame could not be read";
    const bool saved = picture && savePng(picture, path, reason);
    if (picture) FreeImage_Unload(picture);
    if (saved)
        logInfo("Screenshot saved to %s\n", path.c_str());
    else
        logError("Couldn't save the screenshot %s: %s\n", path.c_str(), reason.c_str());
}

} // namespace vex::scenegraph
