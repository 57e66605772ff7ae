// The one cache of OpenGL bindings: the current program, the array and element buffers, the textures of
// each unit, the frame and render buffers, the uniform values each program was last sent, and which of
// the capabilities the game switches (blending, depth test, ...) are on. Every bind and every glEnable of
// the game goes through it, so that a request for what is already current costs no GL call.
#pragma once

#include "base/Singleton.h"

#include <cstdint>
#include <unordered_map>

namespace vex::platform {

class BindingCache : public Singleton<BindingCache> {
public:
    enum Kind { Program, ArrayBuffer, ElementBuffer, ActiveTexture, Texture, Framebuffer, Renderbuffer, Uniform,
                Capability, KindCount };
    // Texture units whose bindings are kept (the game uses 0 to 4 and 9); higher units are passed through.
    static constexpr unsigned kUnits = 16;
    // Capabilities whose state is kept (see enable).
    static constexpr int kCapabilityCount = 5;

    // Per kind: what was asked for, the GL calls made, and (while verifying) the calls that changed
    // nothing in GL and the requests that found GL bound otherwise than the cache believed.
    struct Counts {
        std::uint64_t requests[KindCount] = {}, calls[KindCount] = {}, redundant[KindCount] = {},
                      stale[KindCount] = {};
        std::uint64_t total(const std::uint64_t (&perKind)[KindCount]) const;
        std::uint64_t totalCalls() const { return total(calls); }
        std::uint64_t totalSkipped() const { return total(requests) - total(calls); }
    };


    // The debug switch: off, every request reaches GL (and is still recorded), so a frame drawn with the
    // cache can be compared with one drawn without it.
    bool enabled = true;
    // On, each request first asks GL what is bound to count redundant calls and stale beliefs; for tests,
    // it costs a GL query per request.
    bool verifying = false;

    void useProgram(unsigned program);
    void bindArrayBuffer(unsigned buffer);
    void bindElementBuffer(unsigned buffer);
    void activeTexture(unsigned unit);
    // Makes unit active and binds the texture there; target is GL_TEXTURE_1D or GL_TEXTURE_2D (others are
    // passed through).
    void bindTexture(unsigned unit, unsigned target, unsigned texture);
    void bindFramebuffer(unsigned framebuffer);
    void bindRenderbuffer(unsigned renderbuffer);
    // Copies the depth of source's width x height pixels into the bound frame buffer; both stay bound as
    // they were (source only for reading, and only during the copy).
    void copyDepthFrom(unsigned source, int width, int height);

    // Uniforms of program, which the caller has made current; a location below 0 is skipped. The value is
    // sent only when it differs from the one this program was last sent there.
    void uniform1i(unsigned program, int location, int value);
    void uniform1f(unsigned program, int location, float value);
    void uniform2fv(unsigned program, int location, const float* value);
    void uniform3fv(unsigned program, int location, const float* value);
    void uniform4fv(unsigned program, int location, const float* value);
    void uniformMatrix3fv(unsigned program, int location, const float* value);
    void uniformMatrix4fv(unsigned program, int location, const float* value);

    // glEnable and glDisable. The state of GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST and
    // GL_POLYGON_OFFSET_FILL is kept; other capabilities (the texture targets, whose state is per unit)
    // reach GL every time.
    void enable(unsigned capability) { setEnabled(capability, true); }
    void disable(unsigned capability) { setEnabled(capability, false); }
    void setEnabled(unsigned capability, bool on);
    // Whether a kept capability is on, as the game last set it; GL is asked for the others.
    bool isEnabled(unsigned capability) const;

    // GL unbinds what is deleted; these keep the cache truthful when the caller deletes.
    void deleteTextures(int count, const unsigned* textures);
    void deleteBuffers(int count, const unsigned* buffers);
    void deleteProgram(unsigned program);
    // For code that cannot help binding behind the cache's back (tests): reads every binding and kept
    // capability from GL and forgets the uniform values.
    void resync();

    const Counts& counts() const { return tally; }

    unsigned program = 0;
    unsigned arrayBuffer = 0;
    unsigned elementBuffer = 0;
    unsigned activeUnit = 0;
    unsigned textures[kUnits][2] = {}; // [unit][0: 1D, 1: 2D]
    unsigned framebuffer = 0;
    unsigned renderbuffer = 0;

private:

    friend class Singleton<BindingCache>;
    BindingCache() = default;

    // Counts the request and decides whether GL must be called; actual is GL's binding (while verifying).
    bool needsCall(Kind kind, unsigned cached, unsigned wanted, long actual);
    bool sendUniform(unsigned program, int location, const void* value, int words, bool integer);

    struct UniformValue {
        std::uint32_t words[16];
    };
    std::unordered_map<std::uint64_t, UniformValue> uniforms;
    // As a new context has them: all off.
    bool capabilities[kCapabilityCount] = {};
    Counts tally;
};

} // namespace vex::platform
