#include "platform/BindingCache.h"

#include <GL/glew.h>

#include <cstring>
#include <iterator>

namespace vex::platform {

namespace {

long boundValue(GLenum query) {
    GLint value = 0;
    glGetIntegerv(query, &value);
    return value;
}

int textureSlot(unsigned target) {
    if (target == GL_TEXTURE_1D) return 0;
    if (target == GL_TEXTURE_2D) return 1;
    return -1;
}

// What GL has bound to target on unit; the active unit is put back, so that verifying changes nothing.
long textureBoundAt(unsigned unit, unsigned target) {
    const long active = boundValue(GL_ACTIVE_TEXTURE);
    glActiveTexture(GL_TEXTURE0 + unit);
    const long texture = boundValue(target == GL_TEXTURE_1D ? GL_TEXTURE_BINDING_1D : GL_TEXTURE_BINDING_2D);
    glActiveTexture(static_cast<GLenum>(active));
    return texture;
}

constexpr unsigned kKeptCapabilities[] = {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST,
                                         GL_POLYGON_OFFSET_FILL};
static_assert(std::size(kKeptCapabilities) == BindingCache::kCapabilityCount);

// The index of a kept capability, -1 for another.
int capabilitySlot(unsigned capability) {
    for (int slot = 0; slot < BindingCache::kCapabilityCount; ++slot)
        if (kKeptCapabilities[slot] == capability) return slot;
    return -1;
}

} // namespace

std::uint64_t BindingCache::Counts::total(const std::uint64_t (&perKind)[KindCount]) const {
    std::uint64_t sum = 0;
    for (std::uint64_t count : perKind) sum += count;
    return sum;
}

bool BindingCache::needsCall(Kind kind, unsigned cached, unsigned wanted, long actual) {
    ++tally.requests[kind];
    if (verifying && actual != static_cast<long>(cached)) ++tally.stale[kind];
    if (enabled && wanted == cached) return false;
    if (verifying && actual == static_cast<long>(wanted)) ++tally.redundant[kind];
    ++tally.calls[kind];
    return true;
}

void BindingCache::useProgram(unsigned newProgram) {
    if (!needsCall(Program, program, newProgram, verifying ? boundValue(GL_CURRENT_PROGRAM) : -1)) return;
    glUseProgram(newProgram);
    program = newProgram;
}

void BindingCache::bindArrayBuffer(unsigned buffer) {
    if (!needsCall(ArrayBuffer, arrayBuffer, buffer, verifying ? boundValue(GL_ARRAY_BUFFER_BINDING) : -1)) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    arrayBuffer = buffer;
}

void BindingCache::bindElementBuffer(unsigned buffer) {
    if (!needsCall(ElementBuffer, elementBuffer, buffer,
                   verifying ? boundValue(GL_ELEMENT_ARRAY_BUFFER_BINDING) : -1))
        return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    elementBuffer = buffer;
}

void BindingCache::activeTexture(unsigned unit) {
    if (!needsCall(ActiveTexture, activeUnit, unit, verifying ? boundValue(GL_ACTIVE_TEXTURE) - GL_TEXTURE0 : -1))
        return;
    glActiveTexture(GL_TEXTURE0 + unit);
    activeUnit = unit;
}

void BindingCache::bindTexture(unsigned unit, unsigned target, unsigned texture) {
    const int slot = textureSlot(target);
    if (slot < 0 || unit >= kUnits) {
        activeTexture(unit);
        ++tally.requests[Texture];
        ++tally.calls[Texture];
        glBindTexture(target, texture);
        return;
    }
    unsigned& cached = textures[unit][slot];
    const long actual = verifying ? textureBoundAt(unit, target) : -1;
    activeTexture(unit);
    if (!needsCall(Texture, cached, texture, actual)) return;
    glBindTexture(target, texture);
    cached = texture;
}

void BindingCache::bindFramebuffer(unsigned newFramebuffer) {
    if (!needsCall(Framebuffer, framebuffer, newFramebuffer, verifying ? boundValue(GL_FRAMEBUFFER_BINDING) : -1))
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, newFramebuffer);
    framebuffer = newFramebuffer;
}

void BindingCache::copyDepthFrom(unsigned source, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
}

void BindingCache::bindRenderbuffer(unsigned newRenderbuffer) {
    if (!needsCall(Renderbuffer, renderbuffer, newRenderbuffer,
                   verifying ? boundValue(GL_RENDERBUFFER_BINDING) : -1))
        return;
    glBindRenderbuffer(GL_RENDERBUFFER, newRenderbuffer);
    renderbuffer = newRenderbuffer;
}

void BindingCache::setEnabled(unsigned capability, bool on) {
    const int slot = capabilitySlot(capability);
    if (slot < 0) {
        ++tally.requests[Capability];
        ++tally.calls[Capability];
    } else if (!needsCall(Capability, capabilities[slot], on, verifying ? glIsEnabled(capability) : -1)) {
        return;
    }
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
    if (slot >= 0) capabilities[slot] = on;
}

bool BindingCache::isEnabled(unsigned capability) const {
    const int slot = capabilitySlot(capability);
    return slot < 0 ? glIsEnabled(capability) == GL_TRUE : capabilities[slot];
}

bool BindingCache::sendUniform(unsigned owner, int location, const void* value, int words, bool integer) {
    if (location < 0) return false;
    const std::size_t bytes = static_cast<std::size_t>(words) * 4;
    ++tally.requests[Uniform];
    const std::uint64_t key = (static_cast<std::uint64_t>(owner) << 32) | static_cast<std::uint32_t>(location);
    auto [entry, fresh] = uniforms.try_emplace(key);
    UniformValue inGL{};
    if (verifying) {
        if (integer)
            glGetUniformiv(owner, location, reinterpret_cast<GLint*>(inGL.words));
        else
            glGetUniformfv(owner, location, reinterpret_cast<GLfloat*>(inGL.words));
        if (!fresh && std::memcmp(inGL.words, entry->second.words, bytes) != 0) ++tally.stale[Uniform];
    }
    if (enabled && !fresh && std::memcmp(entry->second.words, value, bytes) == 0) return false;
    if (verifying && std::memcmp(inGL.words, value, bytes) == 0) ++tally.redundant[Uniform];
    std::memcpy(entry->second.words, value, bytes);
    ++tally.calls[Uniform];
    return true;
}

void BindingCache::uniform1i(unsigned owner, int location, int value) {
    if (sendUniform(owner, location, &value, 1, true)) glUniform1i(location, value);
}

void BindingCache::uniform1f(unsigned owner, int location, float value) {
    if (sendUniform(owner, location, &value, 1, false)) glUniform1f(location, value);
}

void BindingCache::uniform2fv(unsigned owner, int location, const float* value) {
    if (sendUniform(owner, location, value, 2, false)) glUniform2fv(location, 1, value);
}

void BindingCache::uniform3fv(unsigned owner, int location, const float* value) {
    if (sendUniform(owner, location, value, 3, false)) glUniform3fv(location, 1, value);
}

void BindingCache::uniform4fv(unsigned owner, int location, const float* value) {
    if (sendUniform(owner, location, value, 4, false)) glUniform4fv(location, 1, value);
}

void BindingCache::uniformMatrix3fv(unsigned owner, int location, const float* value) {
    if (sendUniform(owner, location, value, 9, false)) glUniformMatrix3fv(location, 1, GL_FALSE, value);
}

void BindingCache::uniformMatrix4fv(unsigned owner, int location, const float* value) {
    if (sendUniform(owner, location, value, 16, false)) glUniformMatrix4fv(location, 1, GL_FALSE, value);
}

void BindingCache::deleteTextures(int count, const unsigned* ids) {
    glDeleteTextures(count, ids);
    for (int i = 0; i < count; ++i)
        for (auto& unit : textures)
            for (unsigned& bound : unit)
                if (bound == ids[i]) bound = 0;
}

void BindingCache::deleteBuffers(int count, const unsigned* ids) {
    glDeleteBuffers(count, ids);
    for (int i = 0; i < count; ++i) {
        if (arrayBuffer == ids[i]) arrayBuffer = 0;
        if (elementBuffer == ids[i]) elementBuffer = 0;
    }
}

// A program in use stays in use after glDeleteProgram (and keeps its name until then); only the values
// it was sent go.
void BindingCache::deleteProgram(unsigned doomed) {
    glDeleteProgram(doomed);
    for (auto entry = uniforms.begin(); entry != uniforms.end();)
        entry = (entry->first >> 32) == doomed ? uniforms.erase(entry) : std::next(entry);
}

void BindingCache::resync() {
    program = static_cast<unsigned>(boundValue(GL_CURRENT_PROGRAM));
    arrayBuffer = static_cast<unsigned>(boundValue(GL_ARRAY_BUFFER_BINDING));
    elementBuffer = static_cast<unsigned>(boundValue(GL_ELEMENT_ARRAY_BUFFER_BINDING));
    activeUnit = static_cast<unsigned>(boundValue(GL_ACTIVE_TEXTURE) - GL_TEXTURE0);
    for (unsigned unit = 0; unit < kUnits; ++unit) {
        textures[unit][0] = static_cast<unsigned>(textureBoundAt(unit, GL_TEXTURE_1D));
        textures[unit][1] = static_cast<unsigned>(textureBoundAt(unit, GL_TEXTURE_2D));
    }
    framebuffer = static_cast<unsigned>(boundValue(GL_FRAMEBUFFER_BINDING));
    renderbuffer = static_cast<unsigned>(boundValue(GL_RENDERBUFFER_BINDING));
    for (int slot = 0; slot < kCapabilityCount; ++slot) capabilities[slot] = glIsEnabled(kKeptCapabilities[slot]) == GL_TRUE;
    uniforms.clear();
}

} // namespace vex::platform
