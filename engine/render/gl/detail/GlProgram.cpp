/*
 * Builds an OpenGL program from vertex and fragment source and owns its id. The constructor
 * compiles both stages, links them, then releases the shader objects; an id of 0 stands for a
 * failed build or a moved-from object. Building and deleting need a current GL context.
 */
#include "engine/render/gl/detail/GlProgram.h"

#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace engine::detail
{

namespace
{

// Returns 0 on failure, which GL never uses as a shader name. The caller owns any other result and
// must delete it.
GLuint Compile(const char* name, GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so `log.data()` is a valid empty string when the driver
        // reports no log.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Debug::LogError(std::string("GlProgram ") + name + ": the " +
                        (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                        " shader does not compile: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource)
{
    // Both stages compile before either is checked, so one run logs the errors of both.
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (vertex != 0 && fragment != 0)
    {
        _id = glCreateProgram();
        glAttachShader(_id, vertex);
        glAttachShader(_id, fragment);
        glLinkProgram(_id);
        GLint ok = 0;
        glGetProgramiv(_id, GL_LINK_STATUS, &ok);
        if (ok == 0)
        {
            char log[1024] = {};
            glGetProgramInfoLog(_id, sizeof(log), nullptr, log);
            Debug::LogError(std::string("GlProgram ") + name + ": the program does not link: " + log);
            glDeleteProgram(_id);
            _id = 0;
        }
    }
    // Deleting a shader that is still attached only marks it; GL frees it together with the
    // program.
    if (vertex != 0)
        glDeleteShader(vertex);
    if (fragment != 0)
        glDeleteShader(fragment);
}

GlProgram::~GlProgram()
{
    // An object without a program makes no GL call here.
    if (_id != 0)
        glDeleteProgram(_id);
}

GlProgram::GlProgram(GlProgram&& other) noexcept : _id(std::exchange(other._id, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept
{
    // Without this check, a self-move would delete the program and then keep its dead id.
    if (this != &other)
    {
        if (_id != 0)
            glDeleteProgram(_id);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

}
