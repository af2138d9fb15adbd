// A linked GLSL program built from vertex and fragment sources (GLSL 3.30 core / 3.00 es).
#pragma once

#include "engine/render/detail/GlFunctions.h"

namespace engine {

/// Owns one GL program. Sources are written without a #version line; build() prepends the one the
/// context speaks. Needs a current context for its whole life.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false (with the driver's log written to the engine log) on failure.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource);
    GLuint id() const { return m_program; }
    /// −1 when the program has no such active uniform (GL then ignores writes to it).
    GLint uniform(const char* name) const;

private:
    GLuint m_program = 0;
};

} // namespace engine
