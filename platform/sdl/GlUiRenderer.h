#pragma once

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
class GlUiRenderer {
public:
    GlUiRenderer(GlProgram& program, GlSpriteBatch& batch, GlTextureCache& textures, GlGlyphAtlas& atlas)
        : m_program(program), m_batch(batch), m_textures(textures), m_atlas(atlas) {}

    // Into the bound framebuffer of the given size.
    void Draw(const UiDrawList& list, int width, int height);

private:
    bool BeginCanvas(const UiCanvasDraw& canvas, int width, int height);
    void DrawItem(const UiDrawItem& item, bool screenSpace);
    void DrawMesh(const UiDrawItem& item);
    void DrawText(const UiDrawItem& item, bool screenSpace);

    GlProgram& m_program;
    GlSpriteBatch& m_batch;
    GlTextureCache& m_textures;
    GlGlyphAtlas& m_atlas;
};

} // namespace platform::sdl
