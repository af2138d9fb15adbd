// Shader compilation and linking with readable failure logs.
#include "engine/render/detail/GlProgram.h"

#include "engine/runtime/Log.h"

#include <string>

namespace engine {
namespace {

#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
// build() sends both sources through compile(), which puts this header in front, then links the
// two shaders and swaps the new program in at the very end. GLSL wants #version ahead of any other
// code, so the header has to be the first string.
constexpr const char* versionHeader =
    "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
#else
constexpr const char* versionHeader = "#version 330 core\n";
#endif

// Returns 0 on failure, a value GL does not use for a shader; on success the caller must delete
// the shader.
GLuint compile(GLenum stage, const char* source, const char* programName) {
    const GLuint shader = gl::CreateShader(stage);
    const char* parts[2] = {versionHeader, source};
    // Null lengths mean both strings are read up to their terminating zero.
    gl::ShaderSource(shader, 2, parts, nullptr);
    gl::CompileShader(shader);
    GLint ok = GL_FALSE;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[1024] = {};
    gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::error(std::string("shader ") + programName +
               (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " does not compile: " + log);
    gl::DeleteShader(shader);
    return 0;
}

} // namespace

GlProgram::~GlProgram() {
    if (m_program) gl::DeleteProgram(m_program);
}

bool GlProgram::build(const char* name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name);
    const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource, name) : 0;
    if (!vs || !fs) {
        if (vs) gl::DeleteShader(vs);
        return false;
    }
    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    // Deleting an attached shader just marks it; GL keeps it until the program goes.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = GL_FALSE;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::error(std::string("shader ") + name + " does not link: " + log);
        gl::DeleteProgram(program);
        return false;
    }
    // The old program is dropped after the new one has linked, so a failed build leaves it in use.
    if (m_program) gl::DeleteProgram(m_program);
    m_program = program;
    return true;
}

GLint GlProgram::uniform(const char* name) const {
    return m_program ? gl::GetUniformLocation(m_program, name) : -1;
}

} // namespace engine
