/*
 * Packs the model and normal matrices of several groups' placements into one vertex buffer and
 * points instance attributes at a chosen group's share. Upload rebuilds the packed floats and the
 * list of first instances, and Bind turns an entry of that list into byte offsets, so an Upload
 * with placements must come before the Bind calls that use them.
 */
#include "platform/sdl/GlInstanceBuffer.h"

#include "platform/sdl/GlProgram.h"

#include <algorithm>
#include <cstdint>

namespace platform::sdl {

GlInstanceBuffer::~GlInstanceBuffer() {
    if (m_buffer != 0) {
        glDeleteBuffers(1, &m_buffer);
    }
}

std::array<float, 9> GlInstanceBuffer::NormalMatrix(const Matrix4x4& localToWorld) {
    const Matrix4x4 inverse = localToWorld.Inverse();
    std::array<float, 9> out{};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            // Swapping the indices transposes the inverse as it is copied. A scale of 2 along x
            // becomes 0.5 here.
            out[static_cast<std::size_t>(column * 3 + row)] = inverse.At(column, row);
        }
    }
    return out;
}

GlInstanceBuffer::Instance GlInstanceBuffer::Pack(const Matrix4x4& localToWorld) {
    Instance out{};
    std::copy(std::begin(localToWorld.m), std::end(localToWorld.m), out.begin());
    const std::array<float, 9> normal = NormalMatrix(localToWorld);
    std::copy(normal.begin(), normal.end(), out.begin() + 16);
    return out;
}

void GlInstanceBuffer::Upload(std::span<const GlDrawGroups::Group* const> groups) {
    m_packed.clear();
    m_firsts.clear();
    std::size_t instances = 0;
    for (const GlDrawGroups::Group* group : groups) {
        // Groups of 3, 0 and 2 placements start at instances 0, 3 and 3.
        m_firsts.push_back(instances);
        for (const Matrix4x4& placement : group->Placements) {
            const Instance packed = Pack(placement);
            m_packed.insert(m_packed.end(), packed.begin(), packed.end());
        }
        instances += group->Placements.size();
    }
    if (m_packed.empty()) {
        return;
    }
    if (m_buffer == 0) {
        glGenBuffers(1, &m_buffer);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // New storage each list, so draws still queued keep reading the placements they were given.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_packed.size() * sizeof(float)), m_packed.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The index must lie within the last Upload's groups, and a vertex array must be bound to record
// the pointers.
void GlInstanceBuffer::Bind(std::size_t index) const {
    constexpr auto kStride = static_cast<GLsizei>(kFloatsPerInstance * sizeof(float));
    // Instance 3 starts at byte 300, since each takes 25 floats of 4 bytes.
    const std::size_t first = m_firsts[index] * kFloatsPerInstance * sizeof(float);
    const auto at = [first](std::size_t floats) {
        return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first + floats * sizeof(float)));
    };
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint slot = kAttributeModel + column;
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, kStride, at(column * 4));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(slot, 1);
    }
    for (GLuint column = 0; column < 3; ++column) {
        const GLuint slot = kAttributeNormalMatrix + column;
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, 3, GL_FLOAT, GL_FALSE, kStride, at(16 + column * 3));
        glVertexAttribDivisor(slot, 1);
    }
    // The attribute pointers have already recorded the buffer, so unbinding it does not affect
    // them.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

} // namespace platform::sdl
