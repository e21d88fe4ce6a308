#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/sdl/GlDrawGroups.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include <epoxy/gl.h>

namespace platform::sdl {

// The placements of a list's instanced groups in one vertex buffer, read as per-instance attributes: a
// software renderer fetches those per vertex like any attribute, where an array of uniforms indexed by the
// instance is a gather per vertex and per value. One upload per list, one draw per group.
class GlInstanceBuffer {
public:
    // A placement's model matrix, then the inverse transpose of its upper 3 x 3, each column-major.
    static constexpr std::size_t kFloatsPerInstance = 16 + 9;
    using Instance = std::array<float, kFloatsPerInstance>;

    GlInstanceBuffer() = default;
    ~GlInstanceBuffer();
    GlInstanceBuffer(const GlInstanceBuffer&) = delete;
    GlInstanceBuffer& operator=(const GlInstanceBuffer&) = delete;

    static Instance Pack(const Matrix4x4& localToWorld);
    // The upper 3 x 3 of the inverse transpose, column-major: carries normals under non-uniform scale.
    static std::array<float, 9> NormalMatrix(const Matrix4x4& localToWorld);
    // Packs the placements of every group, in order, and uploads them.
    void Upload(std::span<const GlDrawGroups::Group* const> groups);
    // Points the bound vertex array's instance attributes at the placements of `groups[index]` given to
    // the last Upload.
    void Bind(std::size_t index) const;

private:
    GLuint m_buffer = 0;
    std::vector<float> m_packed;
    // The first packed instance of each group given to the last Upload.
    std::vector<std::size_t> m_firsts;
};

} // namespace platform::sdl
