#include "scenegraph/BakedSky.h"

#include "base/Log.h"
#include "platform/BindingCache.h"
#include "scenegraph/ScreenQuad.h"
#include "scenegraph/ShaderLoader.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace vex::scenegraph {
namespace {

using platform::BindingCache;

// tan of the level camera's half view angle (30 degrees).
constexpr float kTanHalfView = 0.57735027f;
constexpr int kSmallestFace = 256;
// 54 MiB of texels. It is what a window 887 pixels high asks for; taller windows get it too, which keeps
// the clouds' edges within a pixel still at 1280 x 1024.
constexpr int kLargestFace = 1536;
// The unit the map is bound to while it is made; the dome's material binds it on its own unit.
constexpr unsigned kPaintUnit = 5;

// Per face in GL's order (+x, -x, +y, -y, +z, -z), the columns of the "face" matrix: the direction of the
// face's centre, then the directions in which GL's s and t coordinates grow across that face.
constexpr float kFaces[6][9] = {
    {1, 0, 0, 0, 0, -1, 0, -1, 0},  {-1, 0, 0, 0, 0, 1, 0, -1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, 1},
    {0, -1, 0, 1, 0, 0, 0, 0, -1},  {0, 0, 1, 1, 0, 0, 0, -1, 0},  {0, 0, -1, -1, 0, 0, 0, -1, 0},
};

// Seamless filtering is GL 3.2; without it each face filters on its own up to its clamped edge, half a
// texel short of the next face.
void filterAcrossFaces() {
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major > 3 || (major == 3 && minor >= 2) || GLEW_ARB_seamless_cube_map)
        BindingCache::instance().enable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
}

} // namespace

int BakedSky::faceSizeFor(int windowHeight) {
    // A face spans tan -1..1 and has size / 2 texels per radian at its centre; the window has
    // (height / 2) / tan(half view) pixels per radian at the centre of the view.
    const int wanted = static_cast<int>(std::ceil(static_cast<float>(windowHeight) / kTanHalfView));
    int largest = kLargestFace;
    glGetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE, &largest);
    return std::clamp((wanted + 15) / 16 * 16, kSmallestFace, std::min(largest, kLargestFace));
}

unsigned BakedSky::cubeMap(int windowHeight) {
    if (texture == 0) paint(faceSizeFor(windowHeight));
    return texture;
}

void BakedSky::release() {
    if (texture == 0) return;
    BindingCache::instance().deleteTextures(1, &texture);
    texture = 0;
    side = 0;
}

void BakedSky::paint(int size) {
    logInfo("Painting the sky into a cube map of %d x %d texels a face\n", size, size);
    BindingCache& bindings = BindingCache::instance();
    const unsigned program = loader::ShaderLoader::instance().getProgram("skyPicture", "skyPicture", "");
    side = size;
    glGenTextures(1, &texture);
    bindings.bindTexture(kPaintUnit, GL_TEXTURE_CUBE_MAP, texture);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, 0);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
    for (int face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    bindings.bindTexture(kPaintUnit, GL_TEXTURE_CUBE_MAP, 0);
    filterAcrossFaces();

    // Every texel painted as it is: nothing blended, tested, culled or scissored away.
    const unsigned previousTarget = bindings.framebuffer;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLenum switched[] = {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST};
    bool wasOn[4] = {};
    for (int i = 0; i < 4; ++i) {
        wasOn[i] = bindings.isEnabled(switched[i]);
        bindings.disable(switched[i]);
    }
    GLuint target = 0;
    glGenFramebuffers(1, &target);
    bindings.bindFramebuffer(target);
    glViewport(0, 0, size, size);
    ScreenQuad quad;
    quad.init();
    bindings.useProgram(program);
    const int faceLocation = glGetUniformLocation(program, "face");
    const int vertexLocation = glGetAttribLocation(program, "vertex");
    for (int face = 0; face < 6; ++face) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, texture, 0);
        bindings.uniformMatrix3fv(program, faceLocation, kFaces[face]);
        quad.draw(vertexLocation, -1);
    }
    quad.release();
    bindings.bindFramebuffer(previousTarget);
    glDeleteFramebuffers(1, &target);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    for (int i = 0; i < 4; ++i) bindings.setEnabled(switched[i], wasOn[i]);
}

} // namespace vex::scenegraph
