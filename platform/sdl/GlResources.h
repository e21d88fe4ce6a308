#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

namespace platform {
class Mesh;
class RenderTexture;
class Texture;
} // namespace platform

namespace platform::sdl {

// A mesh vertex as the surface programs read it.
struct MeshVertex {
    float Position[3];
    float Normal[3];
    std::uint8_t Color[4];
    float Uv[2];
};

// The mesh's vertices in that layout; a missing normal points up, a missing colour is white.
std::vector<MeshVertex> Interleave(const Mesh& mesh);
// Points the bound vertex array's mesh attributes at MeshVertex records in the bound array buffer.
void DescribeMeshVertex();

struct GlMesh {
    struct Range {
        GLsizei First = 0;
        GLsizei Count = 0;
    };
    GLuint VertexArray = 0;
    GLuint Vertices = 0;
    GLuint Indices = 0;
    std::uint64_t Version = 0;
    std::vector<Range> SubMeshes;
    // Every triangle's corners share one colour and one normal (flat-shaded faces in vertex colours).
    bool UniformFaces = false;
};

bool HasUniformFaces(const Mesh& mesh);

// A colour texture with an optional depth-stencil texture behind one framebuffer.
struct GlRenderTarget {
    GLuint Framebuffer = 0;
    GLuint ColorTexture = 0;
    GLuint DepthStencil = 0;
    int Width = 0;
    int Height = 0;
    bool HasDepth = false;
    std::uint64_t Version = 0;

    // (Re)allocates when the size or depth need changes; false (logged) when the framebuffer is incomplete.
    bool Ensure(int width, int height, bool depth, GLenum filter = GL_LINEAR);
    void Release();
};

// Meshes uploaded by id, re-uploaded when their version changes.
class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache() { Clear(); }
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const GlMesh* Get(const Mesh& mesh);
    void Forget(std::uint64_t id);
    void Clear();

private:
    std::unordered_map<std::uint64_t, GlMesh> m_meshes;
};

// Textures and render targets by id. Texture2D pixels upload when their version changes; a render texture's
// storage is allocated on first use and again after a Release.
class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache() { Clear(); }
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture to sample; a 1 x 1 white texture for null.
    GLuint Sample(const Texture* texture);
    GlRenderTarget* Target(RenderTexture& texture);
    GLuint White();
    void Forget(std::uint64_t id);
    void Clear();

private:
    struct Entry {
        GLuint Name = 0;
        std::uint64_t Version = 0;
    };

    GLuint Upload(const Texture& texture);

    std::unordered_map<std::uint64_t, Entry> m_textures;
    std::unordered_map<std::uint64_t, GlRenderTarget> m_targets;
    GLuint m_white = 0;
};

} // namespace platform::sdl
