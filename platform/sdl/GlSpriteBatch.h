#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

namespace platform::sdl {

struct SpriteVertex {
    float Position[3];
    float Uv[2];
    float Color[4];
};

// Quads and triangles built on the CPU, in the layout the sprite batch streams.
class SpriteGeometry {
public:
    void Clear() {
        m_vertices.clear();
        m_indices.clear();
    }
    bool Empty() const { return m_indices.empty(); }
    std::uint32_t VertexCount() const { return static_cast<std::uint32_t>(m_vertices.size()); }
    const std::vector<SpriteVertex>& Vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }

    void AddVertex(Vector3 position, Vector2 uv, Color color);
    void AddIndex(std::uint32_t index) { m_indices.push_back(index); }
    // Corners in order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const Vector3 (&corners)[4], Vector2 uvMin, Vector2 uvMax, Color color);
    // Another geometry's triangles after these.
    void Append(const SpriteGeometry& other);

private:
    std::vector<SpriteVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
};

// Geometry built on the CPU every frame (UI, glyphs, particles, full-screen passes), streamed through one
// vertex array.
class GlSpriteBatch : public SpriteGeometry {
public:
    GlSpriteBatch();
    ~GlSpriteBatch();
    GlSpriteBatch(const GlSpriteBatch&) = delete;
    GlSpriteBatch& operator=(const GlSpriteBatch&) = delete;

    // Draws what was added with the bound program and textures, then clears.
    void Flush();
    // Draws the given geometry with the bound program and textures.
    void Draw(const SpriteGeometry& geometry);
    // Draw calls and triangles drawn since creation.
    std::uint64_t DrawCalls() const { return m_drawCalls; }
    std::uint64_t Triangles() const { return m_triangles; }

private:
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    std::uint64_t m_drawCalls = 0;
    std::uint64_t m_triangles = 0;
};

} // namespace platform::sdl
