/*
 * Builds indexed triangles in CPU vectors and streams them to GL through one vertex array. Callers
 * add vertices and indices counted from the geometry's own first vertex, bind a program and
 * textures, then draw. The batch's own geometry is drawn and emptied by Flush, while Draw also
 * takes geometry kept elsewhere; both go through the same two buffers, whose contents are replaced
 * at each draw.
 */
#include "platform/sdl/GlSpriteBatch.h"

#include "platform/sdl/GlProgram.h"

#include <cstddef>

namespace platform::sdl {

GlSpriteBatch::GlSpriteBatch() {
    glGenVertexArrays(1, &m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // The vertex array records this element buffer binding, so Draw gets its index buffer back by
    // binding the vertex array alone. The array buffer binding is not recorded, which is why Draw
    // binds that one itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(kAttributePosition);
    glVertexAttribPointer(kAttributePosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, Position)));
    glEnableVertexAttribArray(kAttributeUv);
    glVertexAttribPointer(kAttributeUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, Uv)));
    glEnableVertexAttribArray(kAttributeColor);
    glVertexAttribPointer(kAttributeColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, Color)));
    glBindVertexArray(0);
}

GlSpriteBatch::~GlSpriteBatch() {
    glDeleteVertexArrays(1, &m_vertexArray);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
}

void SpriteGeometry::AddVertex(Vector3 position, Vector2 uv, Color color) {
    m_vertices.push_back(
        {{position.x, position.y, position.z}, {uv.x, uv.y}, {color.r, color.g, color.b, color.a}});
}

void SpriteGeometry::AddQuad(const Vector3 (&corners)[4], Vector2 uvMin, Vector2 uvMax, Color color) {
    const std::uint32_t first = VertexCount();
    AddVertex(corners[0], uvMin, color);
    AddVertex(corners[1], {uvMax.x, uvMin.y}, color);
    AddVertex(corners[2], uvMax, color);
    AddVertex(corners[3], {uvMin.x, uvMax.y}, color);
    // Both triangles share the diagonal from corner 0 to corner 2: with four vertices already
    // present the indices are 4, 5, 6, 4, 6, 7.
    for (std::uint32_t offset : {0u, 1u, 2u, 0u, 2u, 3u}) {
        m_indices.push_back(first + offset);
    }
}

void SpriteGeometry::Append(const SpriteGeometry& other) {
    // Counted before the insert, so that the other geometry's indices land on its own copied
    // vertices: after 4 vertices, its 0, 1, 2 become 4, 5, 6.
    const std::uint32_t first = VertexCount();
    m_vertices.insert(m_vertices.end(), other.m_vertices.begin(), other.m_vertices.end());
    for (const std::uint32_t index : other.m_indices) {
        m_indices.push_back(first + index);
    }
}

void GlSpriteBatch::Flush() {
    Draw(*this);
    Clear();
}

void GlSpriteBatch::Draw(const SpriteGeometry& geometry) {
    const std::vector<SpriteVertex>& vertices = geometry.Vertices();
    const std::vector<std::uint32_t>& indices = geometry.Indices();
    // Vertices without indices draw nothing and do not count as a draw call.
    if (indices.empty()) {
        return;
    }
    glBindVertexArray(m_vertexArray);
    // Re-specifying the whole store each time lets the driver hand out fresh memory instead of stalling.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++m_drawCalls;
    m_triangles += indices.size() / 3;
    glBindVertexArray(0);
}

} // namespace platform::sdl
