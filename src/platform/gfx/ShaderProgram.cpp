/*
 * Compiles a vertex and a fragment shader and links them into the program that id_ names. A
 * failure at any stage deletes what build has made so far and returns false, with the driver's log
 * passed up through error.
 */
#include "platform/gfx/ShaderProgram.h"

#include <SDL.h>

#include <vector>

namespace plat {

namespace {
// Returns the shader, or 0 after a failure; error may be null.
GLuint compile(GLenum type, const char* src, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so log.data() reads as an empty string when the driver has no
        // log.
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        if (error) *error = std::string("shader compile failed: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

ShaderProgram::~ShaderProgram() {
    if (id_ && SDL_GL_GetCurrentContext()) glDeleteProgram(id_);
}

bool ShaderProgram::build(const char* vertexSource, const char* fragmentSource, std::string* error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // A shader still attached to a program is only marked for deletion and goes when the program
    // does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
        glGetProgramInfoLog(id_, len, nullptr, log.data());
        if (error) *error = std::string("shader link failed: ") + log.data();
        glDeleteProgram(id_);
        // Keeps the destructor from deleting the program a second time.
        id_ = 0;
        return false;
    }
    return true;
}

} // namespace plat
