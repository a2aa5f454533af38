#pragma once
// Private to engine/render/gl: a compiled and linked shader program.

#include <string>

#include "engine/render/gl/detail/Gl.h"

namespace engine::detail
{

/// Compiles and links a vertex and a fragment shader; id() is 0 (and the driver's log logged)
/// when either fails. Deletes the program when destroyed (needs the context it was made in).
class GlProgram
{
public:
    GlProgram() = default;
    GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;

    GLuint id() const { return _id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

private:
    GLuint _id = 0;
};

}
