// The binding cache against a real context: what reaches GL with the cache on and off, what its
// verifying count finds, uniforms per program, and deletions that unbind.
#include "platform/BindingCache.h"
#include "scenegraph/SGFBO.h"
#include "support/GLTestContext.h"

#include <GL/glew.h>

#include <functional>
#include <string>

namespace {

using vex::platform::BindingCache;

class BindingCacheGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        cache.resync();
        cache.enabled = true;
        cache.verifying = true;
    }
    void TearDown() override {
        cache.enabled = true;
        cache.verifying = false;
        GLTest::TearDown();
    }

    static int bound(GLenum query) {
        GLint value = -1;
        glGetIntegerv(query, &value);
        return value;
    }

    BindingCache& cache = BindingCache::instance();
};

const char* const kVertex = "#version 330 compatibility\nlayout(location = 0) in vec3 vertex;\nuniform mat4 model;\n"
                            "uniform vec3 tint;\nout vec3 colour;\nvoid main() { colour = tint; "
                            "gl_Position = model * vec4(vertex, 1.0); }\n";
const char* const kFragment = "#version 330 compatibility\nin vec3 colour;\nuniform float gain;\nuniform int bands;\n"
                              "out vec4 FragColor;\nvoid main() { FragColor = vec4(colour * gain * float(bands), 1.0); }\n";

unsigned linkProgram() {
    const unsigned program = glCreateProgram();
    for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, kVertex}, std::pair{GL_FRAGMENT_SHADER, kFragment}}) {
        const unsigned shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

// One GL object per kind, the request that binds it and GL's query that shows it.
struct BindCase {
    std::string name;
    BindingCache::Kind kind;
    std::function<unsigned()> make;
    std::function<void(unsigned)> bind;
    GLenum query;
};

std::vector<BindCase> bindCases() {
    BindingCache& cache = BindingCache::instance();
    auto buffer = [] {
        GLuint id = 0;
        glGenBuffers(1, &id);
        return id;
    };
    auto texture = [] {
        GLuint id = 0;
        glGenTextures(1, &id);
        return id;
    };
    auto framebuffer = [] {
        GLuint id = 0;
        glGenFramebuffers(1, &id);
        return id;
    };
    return {
        {"program", BindingCache::Program, linkProgram, [&](unsigned id) { cache.useProgram(id); },
         GL_CURRENT_PROGRAM},
        {"array buffer", BindingCache::ArrayBuffer, buffer, [&](unsigned id) { cache.bindArrayBuffer(id); },
         GL_ARRAY_BUFFER_BINDING},
        {"element buffer", BindingCache::ElementBuffer, buffer, [&](unsigned id) { cache.bindElementBuffer(id); },
         GL_ELEMENT_ARRAY_BUFFER_BINDING},
        {"2D texture on unit 3", BindingCache::Texture, texture,
         [&](unsigned id) { cache.bindTexture(3, GL_TEXTURE_2D, id); }, GL_TEXTURE_BINDING_2D},
        {"frame buffer", BindingCache::Framebuffer, framebuffer, [&](unsigned id) { cache.bindFramebuffer(id); },
         GL_FRAMEBUFFER_BINDING},
    };
}

TEST_F(BindingCacheGLTest, RepeatedBindsReachGLOnceAndOffEveryTime) {
    for (const BindCase& row : bindCases()) {
        SCOPED_TRACE(row.name);
        const unsigned id = row.make();
        for (bool enabled : {true, false}) {
            cache.enabled = enabled;
            const BindingCache::Counts before = cache.counts();
            row.bind(id);
            row.bind(id);
            row.bind(id);
            row.bind(0);
            EXPECT_EQ(bound(row.query), 0);
            row.bind(id);
            EXPECT_EQ(bound(row.query), static_cast<int>(id));
            const BindingCache::Counts& after = cache.counts();
            EXPECT_EQ(after.requests[row.kind] - before.requests[row.kind], 5u);
            // On: the first bind (if it changed anything), the 0 and the rebind; off: all five, the two
            // repeats counted as redundant.
            const std::uint64_t calls = after.calls[row.kind] - before.calls[row.kind];
            EXPECT_EQ(calls, enabled ? 3u : 5u);
            EXPECT_EQ(after.redundant[row.kind] - before.redundant[row.kind], enabled ? 0u : 2u);
            EXPECT_EQ(after.stale[row.kind] - before.stale[row.kind], 0u);
            row.bind(0);
        }
    }
}

TEST_F(BindingCacheGLTest, VerifyingFindsABindBehindTheCachesBack) {
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    cache.bindArrayBuffer(buffers[0]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    const BindingCache::Counts before = cache.counts();
    cache.bindArrayBuffer(buffers[0]); // believed bound: skipped, although GL has the other one
    EXPECT_EQ(cache.counts().stale[BindingCache::ArrayBuffer] - before.stale[BindingCache::ArrayBuffer], 1u);
    EXPECT_EQ(bound(GL_ARRAY_BUFFER_BINDING), static_cast<int>(buffers[1]));
    cache.resync();
    cache.bindArrayBuffer(buffers[0]);
    EXPECT_EQ(bound(GL_ARRAY_BUFFER_BINDING), static_cast<int>(buffers[0]));
    cache.bindArrayBuffer(0);
    cache.deleteBuffers(2, buffers);
}

TEST_F(BindingCacheGLTest, TextureBindsLeaveTheirUnitActive) {
    GLuint textures[2];
    glGenTextures(2, textures);
    cache.bindTexture(4, GL_TEXTURE_1D, textures[0]);
    cache.bindTexture(9, GL_TEXTURE_2D, textures[1]);
    cache.bindTexture(4, GL_TEXTURE_1D, textures[0]);
    EXPECT_EQ(bound(GL_ACTIVE_TEXTURE), GL_TEXTURE4);
    EXPECT_EQ(bound(GL_TEXTURE_BINDING_1D), static_cast<int>(textures[0]));
    EXPECT_EQ(bound(GL_TEXTURE_BINDING_2D), 0) << "the 2D binding of unit 4 is untouched";
    // Deleting unbinds them in GL; the cache follows, so a new texture with a recycled name is bound again.
    cache.deleteTextures(2, textures);
    EXPECT_EQ(cache.textures[4][0], 0u);
    EXPECT_EQ(cache.textures[9][1], 0u);
    EXPECT_EQ(cache.counts().stale[BindingCache::Texture], 0u);
    cache.activeTexture(0);
}

TEST_F(BindingCacheGLTest, UniformsAreSentOncePerProgramUntilTheyChange) {
    const unsigned first = linkProgram(), second = linkProgram();
    const int model = glGetUniformLocation(first, "model"), tint = glGetUniformLocation(first, "tint"),
              gain = glGetUniformLocation(first, "gain"), bands = glGetUniformLocation(first, "bands");
    ASSERT_TRUE(model >= 0 && tint >= 0 && gain >= 0 && bands >= 0);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float red[3] = {1, 0, 0}, blue[3] = {0, 0, 1};
    auto sendAll = [&](unsigned program, const float* colour) {
        cache.useProgram(program);
        cache.uniformMatrix4fv(program, model, identity);
        cache.uniform3fv(program, tint, colour);
        cache.uniform1f(program, gain, 0.5f);
        cache.uniform1i(program, bands, 4);
        cache.uniform1f(program, -1, 2.0f); // absent: skipped
    };
    const BindingCache::Counts start = cache.counts();
    auto callsSince = [&](const BindingCache::Counts& from) {
        return cache.counts().calls[BindingCache::Uniform] - from.calls[BindingCache::Uniform];
    };
    sendAll(first, red);
    sendAll(first, red);
    EXPECT_EQ(callsSince(start), 4u) << "the second round changes nothing";
    sendAll(second, red);
    EXPECT_EQ(callsSince(start), 8u) << "each program keeps its own values";
    sendAll(first, blue);
    EXPECT_EQ(callsSince(start), 9u) << "only the changed colour";
    float colour[3] = {};
    glGetUniformfv(first, tint, colour);
    EXPECT_EQ(colour[2], 1.0f);
    int value = 0;
    glGetUniformiv(second, bands, &value);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(cache.counts().redundant[BindingCache::Uniform] - start.redundant[BindingCache::Uniform], 0u);

    // With the cache off every value is sent again, and the verifying count calls each one redundant.
    cache.enabled = false;
    const BindingCache::Counts off = cache.counts();
    sendAll(first, blue);
    EXPECT_EQ(callsSince(off), 4u);
    EXPECT_EQ(cache.counts().redundant[BindingCache::Uniform] - off.redundant[BindingCache::Uniform], 4u);
    cache.enabled = true;

    // A deleted program's values are forgotten: a new program under a recycled name gets them all.
    cache.useProgram(0);
    cache.deleteProgram(first);
    cache.deleteProgram(second);
    const unsigned third = linkProgram();
    const BindingCache::Counts fresh = cache.counts();
    sendAll(third, red);
    EXPECT_EQ(callsSince(fresh), 4u);
    EXPECT_EQ(cache.counts().stale[BindingCache::Uniform] - start.stale[BindingCache::Uniform], 0u);
    cache.useProgram(0);
    cache.deleteProgram(third);
}

} // namespace

// glEnable and glDisable of the kept capabilities reach GL once per change with the cache on, and every
// time with it off (the repeats counted as redundant); the cache answers isEnabled without asking GL.
TEST_F(BindingCacheGLTest, RepeatedEnablesReachGLOnceAndOffEveryTime) {
    for (GLenum capability : {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_POLYGON_OFFSET_FILL}) {
        SCOPED_TRACE(capability);
        for (bool enabled : {true, false}) {
            cache.enabled = enabled;
            const BindingCache::Counts before = cache.counts();
            cache.enable(capability);
            cache.enable(capability);
            cache.setEnabled(capability, true);
            EXPECT_TRUE(glIsEnabled(capability));
            EXPECT_TRUE(cache.isEnabled(capability));
            cache.disable(capability);
            EXPECT_FALSE(glIsEnabled(capability));
            EXPECT_FALSE(cache.isEnabled(capability));
            cache.enable(capability);
            EXPECT_TRUE(glIsEnabled(capability));
            const BindingCache::Counts& after = cache.counts();
            constexpr auto kind = BindingCache::Capability;
            EXPECT_EQ(after.requests[kind] - before.requests[kind], 5u);
            // On: the first enable (if it changed anything), the disable and the enable again; off: all five.
            EXPECT_EQ(after.calls[kind] - before.calls[kind], enabled ? 3u : 5u);
            EXPECT_EQ(after.redundant[kind] - before.redundant[kind], enabled ? 0u : 2u);
            EXPECT_EQ(after.stale[kind] - before.stale[kind], 0u);
            cache.disable(capability);
        }
    }
}

TEST_F(BindingCacheGLTest, VerifyingFindsAnEnableBehindTheCachesBackAndResyncReadsIt) {
    glEnable(GL_BLEND);
    EXPECT_FALSE(cache.isEnabled(GL_BLEND)) << "the cache believes what it was told";
    const BindingCache::Counts before = cache.counts();
    cache.disable(GL_BLEND); // believed off: skipped, although GL blends
    EXPECT_EQ(cache.counts().stale[BindingCache::Capability] - before.stale[BindingCache::Capability], 1u);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    cache.resync();
    EXPECT_TRUE(cache.isEnabled(GL_BLEND));
    cache.disable(GL_BLEND);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// A capability the cache does not keep (texturing is per unit) reaches GL on every request.
TEST_F(BindingCacheGLTest, OtherCapabilitiesPassThrough) {
    const BindingCache::Counts before = cache.counts();
    cache.enable(GL_TEXTURE_2D);
    cache.enable(GL_TEXTURE_2D);
    EXPECT_TRUE(cache.isEnabled(GL_TEXTURE_2D));
    cache.disable(GL_TEXTURE_2D);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(cache.isEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(cache.counts().calls[BindingCache::Capability] - before.calls[BindingCache::Capability], 3u);
}
