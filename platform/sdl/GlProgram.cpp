/*
 * Compiles and links GLSL programs and sends them their uniforms. Build puts the header for the
 * chosen GL flavour before each body, compiles both stages, fixes the attribute slots and links,
 * returning null after logging on failure. The setters go through Location, which remembers each
 * uniform's place. They write to whichever program is in use, so Use must come before them.
 */
#include "platform/sdl/GlProgram.h"

#include "platform/scene/Log.h"

#include <vector>

namespace platform::sdl {

namespace {

constexpr const char* kDesktopHeader = "#version 330 core\n";
// GLSL ES gives fragment shaders no default float precision, so one is declared here. The version
// line must come before everything else, including the defines that callers put at the start of a
// body.
constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The reported length counts the closing zero and may be 0 when there is no log; one zeroed
    // char at least makes that an empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

// Returns 0 on failure, a name GL never gives to a shader, so callers can test for it.
GLuint Compile(const std::string& name, GLenum stage, std::string_view body, bool gles) {
    const std::string source = std::string(gles ? kEsHeader : kDesktopHeader) + std::string(body);
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::unique_ptr<GlProgram> GlProgram::Build(std::string name, std::string_view vertexBody,
                                            std::string_view fragmentBody, bool gles) {
    GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexBody, gles);
    // The fragment stage is skipped after a failed vertex stage, so fragment being 0 covers both
    // failures; glDeleteShader ignores a 0.
    GLuint fragment = vertex != 0 ? Compile(name, GL_FRAGMENT_SHADER, fragmentBody, gles) : 0;
    if (fragment == 0) {
        glDeleteShader(vertex);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect only at the next link, so they must precede glLinkProgram. The mat4
    // aModel fills slots 4 to 7 and the mat3 aNormalMatrix slots 8 to 10.
    glBindAttribLocation(program, kAttributePosition, "aPosition");
    glBindAttribLocation(program, kAttributeNormal, "aNormal");
    glBindAttribLocation(program, kAttributeColor, "aColor");
    glBindAttribLocation(program, kAttributeUv, "aUv");
    glBindAttribLocation(program, kAttributeModel, "aModel");
    glBindAttribLocation(program, kAttributeNormalMatrix, "aNormalMatrix");
    glLinkProgram(program);
    // The shaders stay attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("shader " + name + " does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<GlProgram>(new GlProgram(std::move(name), program));
}

GlProgram::~GlProgram() {
    glDeleteProgram(m_id);
}

// A missing uniform is remembered too, as -1, which the glUniform calls silently ignore. The
// answers stay right because a program is linked only once, in Build.
GLint GlProgram::Location(const char* uniform) {
    auto found = m_locations.find(uniform);
    if (found != m_locations.end()) {
        return found->second;
    }
    const GLint location = glGetUniformLocation(m_id, uniform);
    m_locations.emplace(uniform, location);
    return location;
}

void GlProgram::Set(const char* uniform, float value) {
    glUniform1f(Location(uniform), value);
}

void GlProgram::Set(const char* uniform, int value) {
    glUniform1i(Location(uniform), value);
}

void GlProgram::Set(const char* uniform, int x, int y) {
    glUniform2i(Location(uniform), x, y);
}

void GlProgram::Set(const char* uniform, Vector2 value) {
    glUniform2f(Location(uniform), value.x, value.y);
}

void GlProgram::Set(const char* uniform, Vector3 value) {
    glUniform3f(Location(uniform), value.x, value.y, value.z);
}

void GlProgram::Set(const char* uniform, Color value) {
    glUniform4f(Location(uniform), value.r, value.g, value.b, value.a);
}

// GL_FALSE means no transposing: the matrix is already stored column by column.
void GlProgram::Set(const char* uniform, const Matrix4x4& value) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, value.m);
}

void GlProgram::SetMatrix3(const char* uniform, const float* columnMajor3x3, int count) {
    glUniformMatrix3fv(Location(uniform), count, GL_FALSE, columnMajor3x3);
}

void GlProgram::SetMatrices(const char* uniform, const float* columnMajor4x4, int count) {
    glUniformMatrix4fv(Location(uniform), count, GL_FALSE, columnMajor4x4);
}

// Here count is the number of array elements, not floats: 4 elements of 3 components read 12
// floats. A components value other than 3 or 4 sends single floats.
void GlProgram::SetArray(const char* uniform, const float* values, int count, int components) {
    const GLint location = Location(uniform);
    switch (components) {
    case 3:
        glUniform3fv(location, count, values);
        break;
    case 4:
        glUniform4fv(location, count, values);
        break;
    default:
        glUniform1fv(location, count, values);
        break;
    }
}

} // namespace platform::sdl
