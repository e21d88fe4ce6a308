#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

namespace platform::sdl {

// Vertex attribute slots shared by every program, bound before linking so vertex arrays work with any of
// them.
enum GlAttribute : GLuint {
    kAttributePosition = 0,
    kAttributeNormal = 1,
    kAttributeColor = 2,
    kAttributeUv = 3,
    // Per-instance placements: a mat4 over four slots, then a mat3 over three.
    kAttributeModel = 4,
    kAttributeNormalMatrix = 8,
};

// A linked GLSL program with its uniform locations looked up once. The sources are bodies without a
// version line: the header for desktop GL or GL ES is prepended here.
class GlProgram {
public:
    // Null (logged) when a stage fails to compile or the program fails to link.
    static std::unique_ptr<GlProgram> Build(std::string name, std::string_view vertexBody,
                                            std::string_view fragmentBody, bool gles);

    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    const std::string& Name() const { return m_name; }
    void Use() const { glUseProgram(m_id); }

    // Unknown uniforms (optimised away) are ignored.
    void Set(const char* uniform, float value);
    void Set(const char* uniform, int value);
    // An ivec2.
    void Set(const char* uniform, int x, int y);
    void Set(const char* uniform, Vector2 value);
    void Set(const char* uniform, Vector3 value);
    void Set(const char* uniform, Color value);
    void Set(const char* uniform, const Matrix4x4& value);
    // `count` column-major matrices one after the other, for a uniform array.
    void SetMatrix3(const char* uniform, const float* columnMajor3x3, int count = 1);
    void SetMatrices(const char* uniform, const float* columnMajor4x4, int count);
    void SetArray(const char* uniform, const float* values, int count, int components);

private:
    GlProgram(std::string name, GLuint id) : m_name(std::move(name)), m_id(id) {}
    GLint Location(const char* uniform);

    std::string m_name;
    GLuint m_id = 0;
    std::unordered_map<std::string, GLint> m_locations;
};

} // namespace platform::sdl
