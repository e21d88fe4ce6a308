#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/sdl/GlOpaqueArea.h"
#include "platform/sdl/GlUiAtlas.h"
#include "platform/sdl/GlUiBatches.h"
#include "platform/sdl/GlUniformTexels.h"

#include <array>
#include <cstdint>
#include <optional>

#include <epoxy/gl.h>

namespace platform {
struct UiVertex;
struct UiCanvasDraw;
struct UiDrawItem;
struct UiDrawList;
struct UiMesh;
} // namespace platform

namespace platform::sdl {

class GlGlyphAtlas;
class GlProgram;
class GlSpriteBatch;
class GlTextureCache;

// Draws the UI's draw list over the cameras' picture: screen-space canvases in screen pixels, world-space
// canvases through their camera against the depth the world left. Masks clip with the scissor rectangle.
// Items that sample the same texture the same way under the same clip, in canvases seen the same way, go to
// the GPU as one draw as long as nothing drawn in between overlaps them (GlUiBatches): what overlaps blends
// in its order, so the picture is the same. Small images share atlas pages (GlUiAtlas), so overlapping
// markers of different images still share a draw. Untextured triangles, and large ones over a part of their
// texture that samples to one colour (the middle of a sliced panel), draw in their vertex colours: the same
// pixels without the filtering, which is most of what a software rasteriser spends on a textured pixel.
class GlUiRenderer {
public:
    // The sprite programs for each way of shading (UiShading), and the same built with the depth test
    // against a texture (GlShaderSources::kSceneDepthTest).
    struct Programs {
        GlProgram& Glyphs;
        GlProgram& Images;
        GlProgram& Flat;
        GlProgram& GlyphsDepthTested;
        GlProgram& ImagesDepthTested;
        GlProgram& FlatDepthTested;
    };
    GlUiRenderer(const Programs& programs, GlSpriteBatch& batch, GlTextureCache& textures,
                 GlGlyphAtlas& atlas)
        : m_programs(programs), m_batch(batch), m_textures(textures), m_atlas(atlas) {}

    // Into the bound framebuffer of the given size. World-space canvases test against the depth attached to
    // it, or with `sceneDepth` (a depth texture of the same size) against that instead.
    void Draw(const UiDrawList& list, int width, int height, GLuint sceneDepth = 0);
    void TextureDestroyed(std::uint64_t id) { m_uiAtlas.Forget(id); }

private:
    // Screen-space canvases, and world-space ones whose camera draws on the screen.
    static bool Drawable(const UiCanvasDraw& canvas);
    void BeginCanvas(const UiCanvasDraw& canvas, int width, int height);
    void DrawItem(const UiDrawItem& item, bool screenSpace);
    void DrawMesh(const UiDrawItem& item, bool screenSpace);
    // A quad of a texture as UiMesh::AddQuad makes it, trimmed to where its texture is not transparent.
    void DrawQuad(const UiDrawItem& item, std::uint32_t base, const std::optional<UiAtlasRegion>& region,
                  bool screenSpace);
    // The first vertex of the quad whose triangles start at `index`, if they make one: corners in order,
    // texture coordinates along its sides, one tint.
    static std::optional<std::uint32_t> QuadAt(const UiMesh& mesh, std::size_t index);
    void DrawText(const UiDrawItem& item, bool screenSpace);
    // Onto the item's place on an atlas page where its texture has one and the triangle's taps stay on it.
    void AddTriangle(const UiDrawItem& item, const std::array<const UiVertex*, 3>& corners,
                     const std::optional<UiAtlasRegion>& region, bool screenSpace);
    // The one colour the item's texture samples to all over the texture coordinates, if it does.
    std::optional<Color32> FlatColor(const UiDrawItem& item, Vector2 uvMin, Vector2 uvMax, bool screenSpace);
    static UiBatchKey KeyFor(const UiDrawItem& item, UiShading shading, GLuint texture);
    void UseProgram(UiShading shading);
    GlProgram& ProgramFor(UiShading shading) const;
    void PrepareDepthTested(GLuint sceneDepth);
    // The canvas's matrix, given to each program as it is next used.
    void SetMatrix(const Matrix4x4& matrix) {
        m_matrix = matrix;
        m_matrixSet = {};
    }
    void ApplyScissor(const UiBatchKey& key);
    // Draws the queued batches in their order.
    void FlushQueued();

    Programs m_programs;
    GlSpriteBatch& m_batch;
    GlTextureCache& m_textures;
    GlGlyphAtlas& m_atlas;
    GlUniformTexels m_uniformTexels;
    GlUiAtlas m_uiAtlas;
    GlOpaqueArea m_opaqueArea;
    GlUiBatches m_queue;
    // One text's glyphs, before they join a batch.
    SpriteGeometry m_glyphs;
    // The program in use, and the canvas matrix each program was last given (the depth-tested ones after
    // the others).
    GlProgram* m_current = nullptr;
    Matrix4x4 m_matrix;
    std::array<bool, 6> m_matrixSet{};
    // The depth texture of this draw list, and whether the canvas being drawn tests against it.
    GLuint m_sceneDepth = 0;
    bool m_depthTested = false;
    // The scissor state set in GL; unknown until the first batch of a draw list sets it.
    UiScissor m_scissor;
    bool m_scissorSet = false;
};

} // namespace platform::sdl
