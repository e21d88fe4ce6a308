#pragma once

#include <epoxy/gl.h>

namespace platform {
struct UiCanvasDraw;
struct UiDrawItem;
struct UiDrawList;
} // namespace platform

namespace platform::sdl {

class GlGlyphAtlas;
class GlProgram;
class GlSpriteBatch;
class GlTextureCache;

// Draws the UI's draw list over the cameras' picture: screen-space canvases in screen pixels, world-space
// canvases through their camera against the depth the world left. Masks clip with the scissor rectangle.
// Consecutive items that sample the same texture the same way under the same clip, in canvases seen the same
// way, go to the GPU as one draw: triangles of one draw blend in their order, so the picture is the same.
class GlUiRenderer {
public:
    GlUiRenderer(GlProgram& program, GlSpriteBatch& batch, GlTextureCache& textures, GlGlyphAtlas& atlas)
        : m_program(program), m_batch(batch), m_textures(textures), m_atlas(atlas) {}

    // Into the bound framebuffer of the given size.
    void Draw(const UiDrawList& list, int width, int height);

private:
    // Screen-space canvases, and world-space ones whose camera draws on the screen.
    static bool Drawable(const UiCanvasDraw& canvas);
    void BeginCanvas(const UiCanvasDraw& canvas, int width, int height);
    void DrawItem(const UiDrawItem& item, bool screenSpace);
    void DrawMesh(const UiDrawItem& item);
    void DrawText(const UiDrawItem& item, bool screenSpace);
    // Draws what is queued when the next geometry needs another texture or way of sampling it.
    void UseTexture(GLuint texture, bool alphaFromRed);
    void SetClip(const UiDrawItem& item);
    void FlushQueued();

    struct Clip {
        bool Enabled = false;
        int X = 0;
        int Y = 0;
        int Width = 0;
        int Height = 0;
        bool operator==(const Clip&) const = default;
    };

    GlProgram& m_program;
    GlSpriteBatch& m_batch;
    GlTextureCache& m_textures;
    GlGlyphAtlas& m_atlas;
    // How the queued geometry is drawn.
    GLuint m_texture = 0;
    bool m_alphaFromRed = false;
    // The scissor state set in GL; unknown until the first item of a draw list sets it.
    Clip m_clip;
    bool m_clipSet = false;
};

} // namespace platform::sdl
