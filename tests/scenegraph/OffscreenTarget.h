// A square frame buffer with colour and depth render buffers for GL tests that read their pictures back.
// Binds itself and sets the viewport on construction; unbinds and deletes everything on destruction.
#pragma once

#include <GL/glew.h>

#include <array>
#include <vector>

namespace vex::testing {

class OffscreenTarget {
public:
    explicit OffscreenTarget(int size) : side(size) {
        glGenFramebuffers(1, &frameBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        glGenRenderbuffers(2, renderBuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderBuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderBuffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, renderBuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderBuffers[1]);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        bind();
        clear();
    }
    ~OffscreenTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(2, renderBuffers);
        glDeleteFramebuffers(1, &frameBuffer);
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }
    void bind() const {
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        glViewport(0, 0, side, side);
    }
    void clear() const {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Red, green, blue, alpha of the pixel, counted from the bottom left.
    std::array<unsigned char, 4> pixel(int x, int y) const {
        std::array<unsigned char, 4> rgba{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    // Every pixel, rows from the bottom.
    std::vector<unsigned char> pixels() const {
        std::vector<unsigned char> rgba(4 * static_cast<size_t>(side) * static_cast<size_t>(side));
        glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

private:
    int side;
    GLuint frameBuffer = 0;
    GLuint renderBuffers[2] = {};
};

} // namespace vex::testing
