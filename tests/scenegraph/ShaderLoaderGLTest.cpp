// Shader loader against a real context: caching by triple, shared shader objects, fatal failures, release.
#include "platform/BindingCache.h"
#include "scenegraph/ShaderLoader.h"
#include "support/GLTestContext.h"
#include "support/ScopedWorkDir.h"

#include <GL/glew.h>

#include <algorithm>
#include <vector>

using vex::loader::ShaderLoader;

namespace {

const char* kVertex = R"(#version 330 compatibility
layout(location = 0) in vec3 vertex;
uniform mat4 model;
void main() { gl_Position = model * vec4(vertex, 1.0); }
)";

const char* kFragment = R"(#version 330 compatibility
out vec4 FragColor;
void main() { FragColor = vec4(1.0, 0.5, 0.0, 1.0); }
)";

// Declares another output first, so only the loader's binding puts "FragColor" at 0.
const char* kTwoOutputs = R"(#version 330 compatibility
out vec4 glow;
out vec4 FragColor;
void main() { glow = vec4(0.0); FragColor = vec4(1.0); }
)";

const char* kGeometry = R"(#version 330 compatibility
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
void main() {
    for (int i = 0; i < 3; ++i) { gl_Position = gl_in[i].gl_Position; EmitVertex(); }
    EndPrimitive();
}
)";

// Calls a function that no stage defines: compiles, but cannot link.
const char* kUnlinkable = R"(#version 330 compatibility
out vec4 FragColor;
vec4 neverDefined();
void main() { FragColor = neverDefined(); }
)";

std::vector<GLuint> attachedShaders(GLuint program) {
    GLint count = 0;
    glGetProgramiv(program, GL_ATTACHED_SHADERS, &count);
    std::vector<GLuint> shaders(static_cast<size_t>(count));
    glGetAttachedShaders(program, count, nullptr, shaders.data());
    return shaders;
}

GLint shaderType(GLuint shader) {
    GLint type = 0;
    glGetShaderiv(shader, GL_SHADER_TYPE, &type);
    return type;
}

} // namespace

class ShaderLoaderGLTest : public vex::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        work.write("shader/plain.vertex", kVertex);
        work.write("shader/plain.fragment", kFragment);
        work.write("shader/orange.fragment", kFragment);
        work.write("shader/two.fragment", kTwoOutputs);
        work.write("shader/pass.geometry", kGeometry);
        work.write("shader/broken.vertex", "#version 330 compatibility\nvoid main() { gl_Position = nonsense; }\n");
        work.write("shader/unlinkable.fragment", kUnlinkable);
    }

    vex::testing::ScopedWorkDir work;
    ShaderLoader& loader = ShaderLoader::instance();
};

TEST_F(ShaderLoaderGLTest, SameTripleIsCompiledAndLinkedOnce) {
    ::testing::internal::CaptureStderr();
    const unsigned first = loader.getProgram("plain", "plain", "");
    const unsigned second = loader.getProgram("plain", "plain", "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[INFO]      Creating... plain:plain:\n"
              "[INFO]      Shader successful compiled\n"
              "[INFO]      Shader successful compiled\n"
              "[INFO]      Program linked successfully\n"
              "[INFO]      Creating... plain:plain:\n");
    EXPECT_NE(first, 0u);
    EXPECT_EQ(first, second);
    GLint linked = GL_FALSE;
    glGetProgramiv(first, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
}

TEST_F(ShaderLoaderGLTest, ProgramsNamingTheSameFileShareItsShader) {
    const unsigned a = loader.getProgram("plain", "plain", "");
    const unsigned b = loader.getProgram("plain", "orange", "");
    ASSERT_NE(a, b);
    const auto shadersA = attachedShaders(a), shadersB = attachedShaders(b);
    ASSERT_EQ(shadersA.size(), 2u);
    ASSERT_EQ(shadersB.size(), 2u);
    auto vertexOf = [](const std::vector<GLuint>& shaders) {
        return shaderType(shaders[0]) == GL_VERTEX_SHADER ? shaders[0] : shaders[1];
    };
    auto fragmentOf = [](const std::vector<GLuint>& shaders) {
        return shaderType(shaders[0]) == GL_FRAGMENT_SHADER ? shaders[0] : shaders[1];
    };
    EXPECT_EQ(vertexOf(shadersA), vertexOf(shadersB));
    EXPECT_NE(fragmentOf(shadersA), fragmentOf(shadersB));
}

struct TripleCase {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* geometry;
    const char* key;
    std::vector<GLenum> stages;
};

TEST_F(ShaderLoaderGLTest, TripleDecidesKeyAndStages) {
    const TripleCase cases[] = {
        {"vertex and fragment", "plain", "plain", "", "plain:plain:", {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}},
        {"all three stages", "plain", "plain", "pass", "plain:plain:pass",
         {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER, GL_GEOMETRY_SHADER}},
        {"no vertex stage", "", "plain", "", ":plain:", {GL_FRAGMENT_SHADER}},
    };
    for (const TripleCase& row : cases) {
        SCOPED_TRACE(row.name);
        ::testing::internal::CaptureStderr();
        const unsigned program = loader.getProgram(row.vertex, row.fragment, row.geometry);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.rfind(std::string("[INFO]      Creating... ") + row.key + "\n", 0), 0u) << log;
        std::vector<GLenum> stages;
        for (GLuint shader : attachedShaders(program)) stages.push_back(static_cast<GLenum>(shaderType(shader)));
        std::sort(stages.begin(), stages.end(), [](GLenum l, GLenum r) { return l > r; });
        std::vector<GLenum> expected = row.stages;
        std::sort(expected.begin(), expected.end(), [](GLenum l, GLenum r) { return l > r; });
        EXPECT_EQ(stages, expected);
    }
}

TEST_F(ShaderLoaderGLTest, FragColorIsOutputZero) {
    const unsigned program = loader.getProgram("plain", "two", "");
    EXPECT_EQ(glGetFragDataLocation(program, "FragColor"), 0);
}

TEST_F(ShaderLoaderGLTest, ReleaseAllDeletesEveryProgramAndShader) {
    const unsigned a = loader.getProgram("plain", "plain", "");
    const unsigned b = loader.getProgram("plain", "orange", "pass");
    std::vector<GLuint> shaders = attachedShaders(a);
    for (GLuint shader : attachedShaders(b)) shaders.push_back(shader);
    vex::platform::BindingCache::instance().useProgram(b);
    ::testing::internal::CaptureStderr();
    loader.releaseAll();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[INFO]      Unuse program\n[INFO]      Detach shader\n[INFO]      Delete programs\n"
              "[INFO]      Delete vertex shader\n[INFO]      Delete fragment shader\n"
              "[INFO]      Delete geometry shader\n[INFO]      Shader deletion complete\n");
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    EXPECT_FALSE(glIsProgram(a));
    EXPECT_FALSE(glIsProgram(b));
    for (GLuint shader : shaders) EXPECT_FALSE(glIsShader(shader)) << "shader " << shader;
}

using ShaderLoaderDeathGLTest = ShaderLoaderGLTest;

TEST_F(ShaderLoaderDeathGLTest, CompileFailureEndsTheGame) {
    EXPECT_EXIT(loader.getProgram("broken", "plain", ""), ::testing::ExitedWithCode(14),
                "\\[ERROR\\]     Shader ./shader/broken.vertex did not compile\n"
                "\\[EMERGENCY\\] Shader not compiled\n.*nonsense.*\n$");
}

TEST_F(ShaderLoaderDeathGLTest, LinkFailureEndsTheGame) {
    EXPECT_EXIT(loader.getProgram("plain", "unlinkable", ""), ::testing::ExitedWithCode(14),
                "\\[EMERGENCY\\] Program not linked .*neverDefined.*\n$");
}

TEST_F(ShaderLoaderDeathGLTest, MissingFileIsNamedBeforeTheGameEnds) {
    EXPECT_EXIT(loader.getProgram("plain", "missing", ""), ::testing::ExitedWithCode(14),
                "\\[ERROR\\]     Shader file './shader/missing.fragment' couldn't be opened.\n"
                "\\[ERROR\\]     Shader ./shader/missing.fragment did not compile\n"
                "\\[EMERGENCY\\] Shader not compiled\n.*end of file.*\n$");
}

// The game's own shadow and outline sources, copied from data/, link and offer the names the passes set.
struct GameProgramCase {
    const char* name;
    std::vector<const char*> uniforms;
};

TEST_F(ShaderLoaderGLTest, GameProgramsOfferTheirUniforms) {
    const GameProgramCase cases[] = {
        {"shadowmapShader", {"model", "lightTransformation"}},
        {"outlineShader", {"model", "camera"}},
    };
    for (const GameProgramCase& row : cases) {
        SCOPED_TRACE(row.name);
        for (const char* extension : {".vertex", ".fragment"}) {
            std::filesystem::copy_file(std::string(GRUMBIT_SOURCE_DIR) + "/data/shader/" + row.name + extension,
                                       work.path() / "shader" / (std::string(row.name) + extension));
        }
        const unsigned program = loader.getProgram(row.name, row.name, "");
        for (const char* uniform : row.uniforms) EXPECT_NE(glGetUniformLocation(program, uniform), -1) << uniform;
        EXPECT_EQ(glGetAttribLocation(program, "vertex"), 0);
        EXPECT_EQ(glGetFragDataLocation(program, "FragColor"), 0);
    }
}
