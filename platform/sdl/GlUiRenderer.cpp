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
    for (const UiCanvasDraw& canvas : list.Canvases) {
        if (!BeginCanvas(canvas, width, height)) {
            continue;
        }
        const bool screenSpace = canvas.Mode == CanvasRenderMode::ScreenSpace;
        for (const UiDrawItem& item : canvas.Items) {
            DrawItem(item, screenSpace);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, width, height);
}

bool GlUiRenderer::BeginCanvas(const UiCanvasDraw& canvas, int width, int height) {
    if (canvas.Mode == CanvasRenderMode::ScreenSpace) {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        m_program.Set("uMatrix", Matrix4x4::Ortho(0.0f, static_cast<float>(width), 0.0f,
                                                  static_cast<float>(height), -100000.0f, 100000.0f));
        return true;
    }
    const Camera* camera = canvas.ViewCamera;
    if (camera == nullptr || camera->TargetTexture() != nullptr) {
        return false;
    }
    const Rect pixels = camera->PixelRect();
    glViewport(Mathf::RoundToInt(pixels.x), Mathf::RoundToInt(pixels.y), Mathf::RoundToInt(pixels.width),
               Mathf::RoundToInt(pixels.height));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    m_program.Set("uMatrix", camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
    return true;
}

void GlUiRenderer::DrawItem(const UiDrawItem& item, bool screenSpace) {
    if (item.Clip) {
        const Rect& clip = *item.Clip;
        if (clip.width <= 0.0f || clip.height <= 0.0f) {
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        const int x = Mathf::FloorToInt(clip.XMin());
        const int y = Mathf::FloorToInt(clip.YMin());
        glScissor(x, y, Mathf::CeilToInt(clip.XMax()) - x, Mathf::CeilToInt(clip.YMax()) - y);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (!item.Mesh.Empty() && !Invisible(item)) {
        DrawMesh(item);
    }
    if (item.TextLines && item.Alpha > 0.0f) {
        DrawText(item, screenSpace);
    }
}

void GlUiRenderer::DrawMesh(const UiDrawItem& item) {
    const std::uint32_t first = m_batch.VertexCount();
    for (const UiVertex& vertex : item.Mesh.Vertices) {
        m_batch.AddVertex(vertex.Position, vertex.Uv, vertex.Tint);
    }
    for (std::uint32_t index : item.Mesh.Indices) {
        m_batch.AddIndex(first + index);
    }
    glBindTexture(GL_TEXTURE_2D, m_textures.Sample(item.MainTexture.get()));
    m_program.Set("uAlphaFromRed", 0.0f);
    m_batch.Flush();
}

void GlUiRenderer::DrawText(const UiDrawItem& item, bool screenSpace) {
    const TextLayout& layout = *item.TextLines;
    const auto* text = ComponentCast<const Text>(item.Source);
    const float rasterScale = screenSpace ? HorizontalScale(item.LocalToWorld) : kWorldRasterScale;
    const int rasterSize = Mathf::RoundToInt(layout.PixelSize * rasterScale);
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
    glBindTexture(GL_TEXTURE_2D, m_atlas.Texture());
    m_program.Set("uAlphaFromRed", 1.0f);
    m_batch.Flush();
}

} // namespace platform::sdl
