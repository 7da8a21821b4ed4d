#pragma once
#include <GLES3/gl3.h>

#include <string>

namespace plat {

// A linked GLSL ES 3.00 program.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with *error holding the driver's log.
    bool build(const char* vertexSource, const char* fragmentSource, std::string* error);
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

} // namespace plat
