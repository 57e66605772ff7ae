#include "scenegraph/Screenshot.h"

#include "scenegraph/ScreenshotName.h"

#include "platform/BindingCache.h"
#include "base/Log.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <FreeImage.h>

#include <system_error>
#include <vector>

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
    const bool saved = picture && FreeImage_Save(FIF_PNG, picture, path.c_str(), PNG_DEFAULT);
    if (picture) FreeImage_Unload(picture);
    if (saved)
        logInfo("Screenshot saved to %s\n", path.c_str());
    else
        logError("Couldn't save the screenshot %s\n", path.c_str());
}

} // namespace vex::scenegraph
