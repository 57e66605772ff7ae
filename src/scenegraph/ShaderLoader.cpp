#include "scenegraph/ShaderLoader.h"

#include "base/Log.h"
#include "base/FileText.h"
#include "platform/BindingCache.h"
#include "scenegraph/GLProgramUniforms.h"

#include <GL/glew.h>

#include <iterator>

namespace vex::loader {

namespace {

struct KindInfo {
    GLenum glType;
    const char* extension;
    const char* problemMessage;
};

// Indexed by ShaderLoader::Kind. The geometry message keeps the spelling log readers match on.
constexpr KindInfo kKinds[] = {
    {GL_VERTEX_SHADER, ".vertex", "Vertex shader problem: %s\n"},
    {GL_FRAGMENT_SHADER, ".fragment", "Fragment shader problem: %s\n"},
    {GL_GEOMETRY_SHADER, ".geometry", "Gepmetry shader problem: %s\n"},
};

// The compiler's or linker's report on a shader or program object.
template <typename GetParameter, typename GetLog>
std::string infoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(length > 0 ? length : 1), ' ');
    getLog(object, length, nullptr, text.data());
    return text;
}

} // namespace

ShaderLoader::ShaderLoader() { scenegraph::ProgramUniforms::install(&scenegraph::GLProgramUniforms::instance()); }

unsigned ShaderLoader::getProgram(const std::string& vertex, const std::string& fragment,
                                  const std::string& geometry) {
    const std::string key = vertex + ":" + fragment + ":" + geometry;
    logInfo("Creating... %s\n", key.c_str());
    if (auto cached = programs.find(key); cached != programs.end()) return cached->second;

    const GLuint program = glCreateProgram();
    if (program == 0) return 0;
    std::vector<unsigned> record{program};
    if (!vertex.empty()) attachStage(program, record, Kind::Vertex, vertex);
    if (!fragment.empty()) attachStage(program, record, Kind::Fragment, fragment);
    if (!geometry.empty()) attachStage(program, record, Kind::Geometry, geometry);

    glBindFragDataLocation(program, 0, "FragColor");
    glLinkProgram(program);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    // Validation replaces the info log, so it runs only on a linked program; its result is not consulted.
    if (status == GL_TRUE) glValidateProgram(program);
    if (status != GL_TRUE || !glIsProgram(program)) {
        fatal(kExitFatal, LogLevel::Emergency, "Program not linked %s\n",
              infoLog(program, glGetProgramiv, glGetProgramInfoLog).c_str());
    }
    logInfo("Program linked successfully\n");
    programs[key] = program;
    programShaders[key] = std::move(record);
    return program;
}

void ShaderLoader::attachStage(unsigned program, std::vector<unsigned>& record, Kind kind, const std::string& name) {
    const unsigned shader = getShader(kind, name);
    if (shader == 0) {
        fatal(kExitFatal, LogLevel::Emergency, kKinds[static_cast<int>(kind)].problemMessage, name.c_str());
    }
    record.push_back(shader);
    glAttachShader(program, shader);
}

unsigned ShaderLoader::getShader(Kind kind, const std::string& name) {
    auto& cache = kind == Kind::Vertex ? vertexShaders : kind == Kind::Fragment ? fragmentShaders : geometryShaders;
    if (auto cached = cache.find(name); cached != cache.end()) return cached->second;
    const KindInfo& info = kKinds[static_cast<int>(kind)];
    const GLuint shader = glCreateShader(info.glType);
    if (shader == 0) return 0; // reported by the caller with the stage's name
    compileShaderFile(shader, "./shader/" + name + info.extension);
    cache[name] = shader;
    return shader;
}

void ShaderLoader::compileShaderFile(unsigned shaderId, const std::string& path) {
    const FileText source(path, FileKind::Shader);
    // The empty text of a file that cannot be read still goes to the compiler, whose failure ends the
    // game; this says which file.
    if (!source.readable()) logError("Shader file '%s' couldn't be opened.\n", path.c_str());
    const GLchar* text = source.view().data();
    const GLint length = static_cast<GLint>(source.view().size());
    glShaderSource(shaderId, 1, &text, &length);
    glCompileShader(shaderId);

    GLint status = GL_FALSE;
    glGetShaderiv(shaderId, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE && glIsShader(shaderId)) {
        logInfo("Shader successful compiled\n");
        return;
    }
    logError("Shader %s did not compile\n", path.c_str());
    fatal(kExitFatal, LogLevel::Emergency, "Shader not compiled\n%s\n",
          infoLog(shaderId, glGetShaderiv, glGetShaderInfoLog).c_str());
}

void ShaderLoader::releaseAll() {
    logInfo("Unuse program\n");
    platform::BindingCache& bindings = platform::BindingCache::instance();
    bindings.useProgram(0);
    logInfo("Detach shader\n");
    for (const auto& [key, record] : programShaders) {
        for (size_t i = 1; i < record.size(); ++i) glDetachShader(record[0], record[i]);
    }
    logInfo("Delete programs\n");
    for (const auto& [key, program] : programs) bindings.deleteProgram(program);
    logInfo("Delete vertex shader\n");
    for (const auto& [name, shader] : vertexShaders) glDeleteShader(shader);
    logInfo("Delete fragment shader\n");
    for (const auto& [name, shader] : fragmentShaders) glDeleteShader(shader);
    logInfo("Delete geometry shader\n");
    for (const auto& [name, shader] : geometryShaders) glDeleteShader(shader);
    logInfo("Shader deletion complete\n");
}

} // namespace vex::loader
