/*
 * Turns engine meshes and textures into GL objects and keeps them by id. Each cache compares the
 * version stored with an entry to the source's current one and uploads again only when they
 * differ, reusing the GL names. GlTextureCache::Sample is the way in for reading a texture: it
 * leads to White for null, to Target for render textures and to Upload for the rest. Forget and
 * Clear delete the GL objects, as do the caches' destructors, so a GL context must be current for
 * these calls as well as for uploads.
 */
#include "platform/sdl/GlResources.h"

#include "platform/math/Color32.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Log.h"
#include "platform/sdl/GlProgram.h"

#include <cstddef>

namespace platform::sdl {

namespace {

// Sets parameters on whatever is bound to GL_TEXTURE_2D, so the caller must bind the texture
// first. Neither filter reads mipmaps, since only level 0 is uploaded.
void ApplySampling(const Texture& texture) {
    const GLint filter = texture.Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.Wrap() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

} // namespace

// The positions decide the vertex count. Shorter arrays are allowed and surplus entries are
// ignored: with 4 positions and 2 normals, vertices 2 and 3 keep the default normal.
std::vector<MeshVertex> Interleave(const Mesh& mesh) {
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors32();
    const auto& uvs = mesh.UVs();
    std::vector<MeshVertex> vertices(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        MeshVertex& v = vertices[i];
        v = {{positions[i].x, positions[i].y, positions[i].z}, {0.0f, 1.0f, 0.0f}, {255, 255, 255, 255}, {}};
        if (i < normals.size()) {
            v.Normal[0] = normals[i].x;
            v.Normal[1] = normals[i].y;
            v.Normal[2] = normals[i].z;
        }
        if (i < colors.size()) {
            v.Color[0] = colors[i].r;
            v.Color[1] = colors[i].g;
            v.Color[2] = colors[i].b;
            v.Color[3] = colors[i].a;
        }
        if (i < uvs.size()) {
            v.Uv[0] = uvs[i].x;
            v.Uv[1] = uvs[i].y;
        }
    }
    return vertices;
}

// Each pointer call records the array buffer bound at that moment, so the vertex buffer and the
// vertex array must both be bound beforehand. The record is 36 bytes, with the normal at 12, the
// colour at 24 and the texture coordinates at 28.
void DescribeMeshVertex() {
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(kAttributePosition);
    glVertexAttribPointer(kAttributePosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, Position)));
    glEnableVertexAttribArray(kAttributeNormal);
    glVertexAttribPointer(kAttributeNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, Normal)));
    glEnableVertexAttribArray(kAttributeColor);
    // GL_TRUE normalises the bytes, so the shader sees 255 as 1.0.
    glVertexAttribPointer(kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, Color)));
    glEnableVertexAttribArray(kAttributeUv);
    glVertexAttribPointer(kAttributeUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, Uv)));
}

bool GlRenderTarget::Ensure(int width, int height, bool depth, GLenum filter) {
    // Unchanged storage is kept along with its contents, and no GL binding is touched. A new
    // allocation leaves its framebuffer and its last texture bound.
    if (Framebuffer != 0 && Width == width && Height == height && HasDepth == depth) {
        return true;
    }
    // Has to come before the assignments below, because Release sets the width and height back to
    // 0.
    Release();
    Width = width;
    Height = height;
    HasDepth = depth;
    glGenTextures(1, &ColorTexture);
    glBindTexture(GL_TEXTURE_2D, ColorTexture);
    // A null pointer reserves storage without filling it; the contents are undefined until
    // something clears or draws.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ColorTexture, 0);
    if (depth) {
        // Depth and stencil together, which ES 3.0 guarantees; a texture, so that a pass drawing elsewhere
        // can still test against this depth.
        glGenTextures(1, &DepthStencil);
        glBindTexture(GL_TEXTURE_2D, DepthStencil);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL,
                     GL_UNSIGNED_INT_24_8, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, DepthStencil, 0);
    }
    // On failure everything is released, which leaves Framebuffer at 0, so a later Ensure tries
    // again from the start.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render target of " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not complete");
        Release();
        return false;
    }
    return true;
}

// Zeroing the names makes a repeated call harmless and tells Ensure that there is no storage.
// HasDepth and Version keep their old values, which matter only while Framebuffer is not 0.
void GlRenderTarget::Release() {
    if (Framebuffer != 0) {
        glDeleteFramebuffers(1, &Framebuffer);
    }
    if (ColorTexture != 0) {
        glDeleteTextures(1, &ColorTexture);
    }
    if (DepthStencil != 0) {
        glDeleteTextures(1, &DepthStencil);
    }
    Framebuffer = ColorTexture = DepthStencil = 0;
    Width = Height = 0;
}

// Compares each triangle's second and third corners with its first, exactly and without tolerance.
// An absent normal or colour array counts as uniform, since Interleave then gives all vertices the
// same default. The result allows flat interpolation: whichever corner supplies the value, it is
// the same.
bool HasUniformFaces(const Mesh& mesh) {
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors32();
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const std::vector<int>& triangles = mesh.Triangles(subMesh);
        // Writing i + 2 on the left avoids unsigned underflow on an empty list and skips an
        // incomplete last triangle: 7 indices give triangles at 0 and 3 only.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const auto a = static_cast<size_t>(triangles[i]);
            for (const auto corner :
                 {static_cast<size_t>(triangles[i + 1]), static_cast<size_t>(triangles[i + 2])}) {
                if (!normals.empty() && !SameExactly(normals[a], normals[corner])) {
                    return false;
                }
                if (!colors.empty() && !(colors[a] == colors[corner])) {
                    return false;
                }
            }
        }
    }
    return true;
}

// The pointer leads into the map. Adding other meshes does not move the entry, so it stays valid
// until Forget or Clear removes it.
const GlMesh* GlMeshCache::Get(const Mesh& mesh) {
    GlMesh& entry = m_meshes[mesh.Id()];
    // The name is checked too, because a new entry starts at version 0, which a mesh's own version
    // could equal.
    if (entry.VertexArray != 0 && entry.Version == mesh.Version()) {
        return &entry;
    }
    if (entry.VertexArray == 0) {
        glGenVertexArrays(1, &entry.VertexArray);
        glGenBuffers(1, &entry.Vertices);
        glGenBuffers(1, &entry.Indices);
    }
    entry.Version = mesh.Version();
    entry.UniformFaces = HasUniformFaces(mesh);
    const std::vector<MeshVertex> vertices = Interleave(mesh);
    std::vector<std::uint32_t> indices;
    entry.SubMeshes.clear();
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const std::vector<int>& triangles = mesh.Triangles(subMesh);
        // Recorded before the insert, so First is where this submesh begins, counted in indices
        // and not bytes. Submeshes of 6 and 3 indices give {0, 6} and {6, 3}.
        entry.SubMeshes.push_back(
            {static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(triangles.size())});
        // The indices need no offset, because all submeshes refer to the one shared vertex buffer.
        indices.insert(indices.end(), triangles.begin(), triangles.end());
    }
    // Bound first, because the element buffer binding and the attribute pointers set below are
    // stored in the bound vertex array.
    glBindVertexArray(entry.VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.Vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    DescribeMeshVertex();
    // Unbound so that a later element buffer binding cannot replace the one stored for this mesh.
    glBindVertexArray(0);
    return &entry;
}

void GlMeshCache::Forget(std::uint64_t id) {
    auto found = m_meshes.find(id);
    if (found == m_meshes.end()) {
        return;
    }
    GlMesh& mesh = found->second;
    glDeleteVertexArrays(1, &mesh.VertexArray);
    glDeleteBuffers(1, &mesh.Vertices);
    glDeleteBuffers(1, &mesh.Indices);
    m_meshes.erase(found);
}

void GlMeshCache::Clear() {
    while (!m_meshes.empty()) {
        // Forget takes the id by value, so erasing the entry it was read from does not disturb it,
        // and each pass shortens the map.
        Forget(m_meshes.begin()->first);
    }
}

// Made on first use. A single white texel leaves the colour it is multiplied with unchanged, so
// untextured surfaces can share the textured path.
GLuint GlTextureCache::White() {
    if (m_white == 0) {
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &m_white);
        glBindTexture(GL_TEXTURE_2D, m_white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return m_white;
}

GLuint GlTextureCache::Sample(const Texture* texture) {
    if (texture == nullptr) {
        return White();
    }
    if (texture->Kind() == TextureKind::RenderTexture) {
        // Sampling needs the storage, even if nothing has drawn into it yet.
        GlRenderTarget* target =
            Target(const_cast<RenderTexture&>(static_cast<const RenderTexture&>(*texture)));
        // A render texture whose storage could not be made reads as white instead of handing out a
        // null target.
        return target != nullptr ? target->ColorTexture : White();
    }
    return Upload(*texture);
}

// The cast to Texture2D is unchecked; Sample has to divert render textures before calling this.
GLuint GlTextureCache::Upload(const Texture& texture) {
    const auto& image = static_cast<const Texture2D&>(texture);
    Entry& entry = m_textures[texture.Id()];
    if (entry.Name != 0 && entry.Version == texture.Version()) {
        return entry.Name;
    }
    if (entry.Name == 0) {
        glGenTextures(1, &entry.Name);
    }
    entry.Version = texture.Version();
    glBindTexture(GL_TEXTURE_2D, entry.Name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const auto& pixels = image.GetPixels32();
    // GL reads width times height pixels whatever the vector holds, so a 4 x 4 image with other
    // than 16 pixels must not pass its pointer. It gets storage with undefined contents instead.
    // Widening before the multiplication keeps large sizes from overflowing int.
    const bool complete =
        pixels.size() == static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 complete && !pixels.empty() ? pixels.data() : nullptr);
    ApplySampling(texture);
    return entry.Name;
}

GlRenderTarget* GlTextureCache::Target(RenderTexture& texture) {
    GlRenderTarget& target = m_targets[texture.Id()];
    // An attachment of zero size would make the framebuffer incomplete, so a 0 x 256 texture gets
    // 1 x 256 storage.
    const int width = texture.Width() > 0 ? texture.Width() : 1;
    const int height = texture.Height() > 0 ? texture.Height() : 1;
    // Ensure compares only size and depth. Releasing here makes a new version take fresh storage
    // with the texture's present filter, at the cost of the old contents.
    if (target.Framebuffer != 0 && target.Version != texture.Version()) {
        target.Release();
    }
    const GLenum filter = texture.Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    if (!target.Ensure(width, height, texture.DepthBits() > 0, filter)) {
        // Ensure has already released the GL objects, so dropping the entry leaks nothing.
        m_targets.erase(texture.Id());
        return nullptr;
    }
    target.Version = texture.Version();
    texture.MarkCreated();
    return &target;
}

// An id is looked up in both maps, since the caller does not say which kind of texture it was; an
// unknown id does nothing.
void GlTextureCache::Forget(std::uint64_t id) {
    if (auto found = m_textures.find(id); found != m_textures.end()) {
        glDeleteTextures(1, &found->second.Name);
        m_textures.erase(found);
    }
    if (auto found = m_targets.find(id); found != m_targets.end()) {
        found->second.Release();
        m_targets.erase(found);
    }
}

void GlTextureCache::Clear() {
    for (auto& [id, entry] : m_textures) {
        glDeleteTextures(1, &entry.Name);
    }
    m_textures.clear();
    for (auto& [id, target] : m_targets) {
        // GlRenderTarget has no destructor that frees its GL names, so they must be released
        // before the map is cleared.
        target.Release();
    }
    m_targets.clear();
    if (m_white != 0) {
        glDeleteTextures(1, &m_white);
        // Back to 0, so that White can make the texture again after a Clear.
        m_white = 0;
    }
}

} // namespace platform::sdl
