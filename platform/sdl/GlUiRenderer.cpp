#include "platform/sdl/GlUiRenderer.h"

#include "platform/math/Mathf.h"
#include "platform/render/Font.h"
#include "platform/sdl/GlGlyphAtlas.h"
#include "platform/sdl/GlGlyphQuads.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlResources.h"
#include "platform/sdl/GlSpriteBatch.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

// Glyphs of world-space canvases are rasterised at this multiple of the font size.
constexpr float kWorldRasterScale = 2.0f;

const Font& FontForRun(const Text* text, FontStyle style) {
    if (text == nullptr || &text->GetFont() == &Font::Default()) {
        return Font::Default(style);
    }
    return text->GetFont();
}

// Fully transparent graphics (the fade cover at rest, touch areas) would blend a whole rectangle for nothing.
bool Invisible(const UiDrawItem& item) {
    return std::all_of(item.Mesh.Vertices.begin(), item.Mesh.Vertices.end(),
                       [](const UiVertex& vertex) { return vertex.Tint.a <= 0.0f; });
}

float HorizontalScale(const Matrix4x4& matrix) {
    return std::sqrt(matrix.m[0] * matrix.m[0] + matrix.m[1] * matrix.m[1] + matrix.m[2] * matrix.m[2]);
}

} // namespace

void GlUiRenderer::Draw(const UiDrawList& list, int width, int height) {
    if (list.Canvases.empty()) {
        return;
    }
    m_program.Use();
    m_program.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    m_clipSet = false;
    m_batch.Clear();
    const UiCanvasDraw* view = nullptr;
    for (const UiCanvasDraw& canvas : list.Canvases) {
        if (!Drawable(canvas)) {
            continue;
        }
        // Canvases seen the same way (the screen's, or one camera's) go on in the same batch.
        const bool sameView =
            view != nullptr && canvas.Mode == view->Mode &&
            (canvas.Mode == CanvasRenderMode::ScreenSpace || canvas.ViewCamera == view->ViewCamera);
        if (!sameView) {
            FlushQueued();
            BeginCanvas(canvas, width, height);
            view = &canvas;
        }
        const bool screenSpace = canvas.Mode == CanvasRenderMode::ScreenSpace;
        for (const UiDrawItem& item : canvas.Items) {
            DrawItem(item, screenSpace);
        }
    }
    FlushQueued();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, width, height);
}

void GlUiRenderer::UseTexture(GLuint texture, bool alphaFromRed) {
    if (!m_batch.Empty() && (texture != m_texture || alphaFromRed != m_alphaFromRed)) {
        FlushQueued();
    }
    m_texture = texture;
    m_alphaFromRed = alphaFromRed;
}

void GlUiRenderer::FlushQueued() {
    if (m_batch.Empty()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    m_program.Set("uAlphaFromRed", m_alphaFromRed ? 1.0f : 0.0f);
    m_batch.Flush();
}

void GlUiRenderer::SetClip(const UiDrawItem& item) {
    Clip clip;
    if (item.Clip) {
        const Rect& rect = *item.Clip;
        clip.Enabled = true;
        clip.X = Mathf::FloorToInt(rect.XMin());
        clip.Y = Mathf::FloorToInt(rect.YMin());
        clip.Width = Mathf::CeilToInt(rect.XMax()) - clip.X;
        clip.Height = Mathf::CeilToInt(rect.YMax()) - clip.Y;
    }
    if (m_clipSet && clip == m_clip) {
        return;
    }
    FlushQueued();
    m_clip = clip;
    m_clipSet = true;
    if (clip.Enabled) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip.X, clip.Y, clip.Width, clip.Height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

bool GlUiRenderer::Drawable(const UiCanvasDraw& canvas) {
    if (canvas.Mode == CanvasRenderMode::ScreenSpace) {
        return true;
    }
    return canvas.ViewCamera != nullptr && canvas.ViewCamera->TargetTexture() == nullptr;
}

void GlUiRenderer::BeginCanvas(const UiCanvasDraw& canvas, int width, int height) {
    if (canvas.Mode == CanvasRenderMode::ScreenSpace) {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        m_program.Set("uMatrix", Matrix4x4::Ortho(0.0f, static_cast<float>(width), 0.0f,
                                                  static_cast<float>(height), -100000.0f, 100000.0f));
        return;
    }
    const Camera* camera = canvas.ViewCamera;
    const Rect pixels = camera->PixelRect();
    glViewport(Mathf::RoundToInt(pixels.x), Mathf::RoundToInt(pixels.y), Mathf::RoundToInt(pixels.width),
               Mathf::RoundToInt(pixels.height));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    m_program.Set("uMatrix", camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
}

void GlUiRenderer::DrawItem(const UiDrawItem& item, bool screenSpace) {
    if (item.Clip && (item.Clip->width <= 0.0f || item.Clip->height <= 0.0f)) {
        return;
    }
    const bool drawsMesh = !item.Mesh.Empty() && !Invisible(item);
    const bool drawsText = item.TextLines && item.Alpha > 0.0f;
    if (!drawsMesh && !drawsText) {
        return;
    }
    SetClip(item);
    if (drawsMesh) {
        DrawMesh(item);
    }
    if (drawsText) {
        DrawText(item, screenSpace);
    }
}

void GlUiRenderer::DrawMesh(const UiDrawItem& item) {
    UseTexture(m_textures.Sample(item.MainTexture.get()), false);
    const std::uint32_t first = m_batch.VertexCount();
    for (const UiVertex& vertex : item.Mesh.Vertices) {
        m_batch.AddVertex(vertex.Position, vertex.Uv, vertex.Tint);
    }
    for (std::uint32_t index : item.Mesh.Indices) {
        m_batch.AddIndex(first + index);
    }
}

void GlUiRenderer::DrawText(const UiDrawItem& item, bool screenSpace) {
    const TextLayout& layout = *item.TextLines;
    const auto* text = ComponentCast<const Text>(item.Source);
    const float rasterScale = screenSpace ? HorizontalScale(item.LocalToWorld) : kWorldRasterScale;
    const int rasterSize = Mathf::RoundToInt(layout.PixelSize * rasterScale);
    UseTexture(m_atlas.Texture(), true);
    for (const TextLayoutLine& line : layout.Lines) {
        for (const TextLayoutRun& run : line.Runs) {
            const Font& font = FontForRun(text, run.Style);
            Color color = run.TextColor;
            color.a *= item.Alpha;
            float pen = line.Origin.x + run.X;
            size_t index = 0;
            while (index < run.Text.size()) {
                const char32_t codepoint = Font::NextCodepoint(run.Text, index);
                const AtlasGlyph glyph = m_atlas.Find(font, codepoint, rasterSize);
                if (glyph.Drawable) {
                    // The raster box, scaled back from the raster size to the layout's font size.
                    const float unit = layout.PixelSize / glyph.RasterSize;
                    const Rect box = Rect::MinMaxRect(pen + static_cast<float>(glyph.X0) * unit,
                                                      line.Origin.y - static_cast<float>(glyph.Y1) * unit,
                                                      pen + static_cast<float>(glyph.X1) * unit,
                                                      line.Origin.y - static_cast<float>(glyph.Y0) * unit);
                    AddGlyphQuad(m_batch, glyph, box, item.LocalToWorld, color);
                }
                pen += font.GlyphAdvance(codepoint, layout.PixelSize);
            }
        }
    }
}

} // namespace platform::sdl
