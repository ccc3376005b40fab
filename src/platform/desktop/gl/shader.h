#pragma once
// A compiled and linked GLSL program. Sources are written once for OpenGL ES 3.0 and desktop
// OpenGL 3.3 core: only the version line differs, and it is added here.

#include <map>
#include <string>

#include <epoxy/gl.h>

namespace desktop::gl {

class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    /// Compiles both stages; on failure returns false with the compiler's log in `error`.
    bool build(const std::string& vertex, const std::string& fragment, std::string& error);
    void use() const { glUseProgram(program_); }
    /// The location of a uniform (-1 when the program has none of that name).
    GLint uniform(const char* name);

private:
    GLuint program_ = 0;
    std::map<std::string, GLint, std::less<>> uniforms_;
};

}  // namespace desktop::gl
