#include "platform/sdl/GlUiRenderer.h"

#include "platform/math/Mathf.h"
#include "platform/render/Font.h"
#include "platform/render/Texture2D.h"
#include "platform/sdl/GlGlyphAtlas.h"
#include "platform/sdl/GlGlyphQuads.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlResources.h"
#include "platform/sdl/GlSpriteBatch.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <array>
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

UiArea Extended(const UiArea& area, Vector3 point) {
    return {std::min(area.X0, point.x), std::min(area.Y0, point.y), std::max(area.X1, point.x),
            std::max(area.Y1, point.y)};
}

UiArea Extended(const UiArea& area, const float (&point)[3]) {
    return Extended(area, Vector3(point[0], point[1], point[2]));
}

float HorizontalScale(const Matrix4x4& matrix) {
    return std::sqrt(matrix.m[0] * matrix.m[0] + matrix.m[1] * matrix.m[1] + matrix.m[2] * matrix.m[2]);
}

} // namespace

void GlUiRenderer::Draw(const UiDrawList& list, int width, int height) {
    if (list.Canvases.empty()) {
        return;
    }
    m_uiAtlas.BeginFrame();
    for (GlProgram* program : {&m_programs.Images, &m_programs.Glyphs}) {
        program->Use();
        program->Set("uTexture", 0);
    }
    // The glyph program is the sprite program that others share: it reads coverage from red for the UI.
    m_programs.Glyphs.Set("uAlphaFromRed", 1.0f);
    m_current = &m_programs.Glyphs;
    m_matrixSet = {};
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    m_scissorSet = false;
    m_queue.Clear();
    const UiCanvasDraw* view = nullptr;
    for (const UiCanvasDraw& canvas : list.Canvases) {
        if (!Drawable(canvas)) {
            continue;
        }
        // Canvases seen the same way (the screen's, or one camera's) go on in the same batches.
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

void GlUiRenderer::UseProgram(UiShading shading) {
    GlProgram& program = shading == UiShading::Flat     ? m_programs.Flat
                         : shading == UiShading::Glyphs ? m_programs.Glyphs
                                                        : m_programs.Images;
    if (m_current != &program) {
        program.Use();
        m_current = &program;
    }
    bool& matrixSet = m_matrixSet[static_cast<std::size_t>(shading)];
    if (!matrixSet) {
        program.Set("uMatrix", m_matrix);
        matrixSet = true;
    }
}

void GlUiRenderer::FlushQueued() {
    for (const GlUiBatches::Batch& batch : m_queue.Batches()) {
        UseProgram(batch.Key.Shading);
        if (batch.Key.Shading != UiShading::Flat) {
            glBindTexture(GL_TEXTURE_2D, batch.Key.Texture);
        }
        ApplyScissor(batch.Key);
        m_batch.Draw(batch.Geometry);
    }
    m_queue.Clear();
}

void GlUiRenderer::ApplyScissor(const UiBatchKey& key) {
    const UiScissor& scissor = key.Clip;
    if (m_scissorSet && scissor == m_scissor) {
        return;
    }
    m_scissor = scissor;
    m_scissorSet = true;
    if (scissor.Enabled) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissor.X, scissor.Y, scissor.Width, scissor.Height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

UiBatchKey GlUiRenderer::KeyFor(const UiDrawItem& item, UiShading shading, GLuint texture) {
    UiBatchKey key;
    key.Shading = shading;
    key.Texture = shading == UiShading::Flat ? 0u : texture;
    if (item.Clip) {
        const Rect& rect = *item.Clip;
        UiScissor& clip = key.Clip;
        clip.Enabled = true;
        clip.X = Mathf::FloorToInt(rect.XMin());
        clip.Y = Mathf::FloorToInt(rect.YMin());
        clip.Width = Mathf::CeilToInt(rect.XMax()) - clip.X;
        clip.Height = Mathf::CeilToInt(rect.YMax()) - clip.Y;
    }
    return key;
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
        SetMatrix(Matrix4x4::Ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height),
                                   -100000.0f, 100000.0f));
        return;
    }
    const Camera* camera = canvas.ViewCamera;
    const Rect pixels = camera->PixelRect();
    glViewport(Mathf::RoundToInt(pixels.x), Mathf::RoundToInt(pixels.y), Mathf::RoundToInt(pixels.width),
               Mathf::RoundToInt(pixels.height));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    SetMatrix(camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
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
    if (drawsMesh) {
        DrawMesh(item, screenSpace);
    }
    if (drawsText) {
        DrawText(item, screenSpace);
    }
}

void GlUiRenderer::DrawMesh(const UiDrawItem& item, bool screenSpace) {
    const std::optional<UiAtlasRegion> region = m_uiAtlas.Find(item.MainTexture.get());
    const std::vector<std::uint32_t>& indices = item.Mesh.Indices;
    const auto vertexCount = static_cast<std::uint32_t>(item.Mesh.Vertices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < vertexCount && indices[i + 1] < vertexCount && indices[i + 2] < vertexCount) {
            const std::array<const UiVertex*, 3> corners{&item.Mesh.Vertices[indices[i]],
                                                         &item.Mesh.Vertices[indices[i + 1]],
                                                         &item.Mesh.Vertices[indices[i + 2]]};
            AddTriangle(item, corners, region, screenSpace);
        }
    }
}

void GlUiRenderer::AddTriangle(const UiDrawItem& item, const std::array<const UiVertex*, 3>& corners,
                               const std::optional<UiAtlasRegion>& region, bool screenSpace) {
    Vector2 uvMin = corners[0]->Uv;
    Vector2 uvMax = corners[0]->Uv;
    for (const UiVertex* corner : corners) {
        uvMin = Vector2::Min(uvMin, corner->Uv);
        uvMax = Vector2::Max(uvMax, corner->Uv);
    }
    const std::optional<Color32> texel = FlatColor(item, uvMin, uvMax, screenSpace);
    const bool onPage = !texel && region && region->Covers(uvMin, uvMax);
    GLuint texture = 0;
    if (onPage) {
        texture = m_uiAtlas.PageTexture(region->Page);
    } else if (!texel) {
        texture = m_textures.Sample(item.MainTexture.get());
    }
    std::optional<UiArea> area;
    if (screenSpace) {
        area = UiArea{corners[0]->Position.x, corners[0]->Position.y, corners[0]->Position.x,
                      corners[0]->Position.y};
        for (const UiVertex* corner : corners) {
            area = Extended(*area, corner->Position);
        }
    }
    SpriteGeometry& geometry =
        m_queue.Place(KeyFor(item, texel ? UiShading::Flat : UiShading::Image, texture), area);
    const Color sampled = texel ? Color(*texel) : Color::White();
    const std::uint32_t first = geometry.VertexCount();
    for (const UiVertex* corner : corners) {
        const Color tint = corner->Tint;
        geometry.AddVertex(
            corner->Position, onPage ? region->Remap(corner->Uv) : corner->Uv,
            texel ? Color(tint.r * sampled.r, tint.g * sampled.g, tint.b * sampled.b, tint.a * sampled.a)
                  : tint);
    }
    for (std::uint32_t offset = 0; offset < 3; ++offset) {
        geometry.AddIndex(first + offset);
    }
}

std::optional<Color32> GlUiRenderer::FlatColor(const UiDrawItem& item, Vector2 uvMin, Vector2 uvMax,
                                               bool screenSpace) {
    const Texture* texture = item.MainTexture.get();
    if (texture == nullptr) {
        // Drawn with a white texel.
        return Color32(255, 255, 255, 255);
    }
    if (texture->Kind() != TextureKind::Texture2D || !screenSpace) {
        return std::nullopt;
    }
    return m_uniformTexels.Find(static_cast<const Texture2D&>(*texture), uvMin, uvMax);
}

void GlUiRenderer::DrawText(const UiDrawItem& item, bool screenSpace) {
    const TextLayout& layout = *item.TextLines;
    const auto* text = ComponentCast<const Text>(item.Source);
    const float rasterScale = screenSpace ? HorizontalScale(item.LocalToWorld) : kWorldRasterScale;
    const int rasterSize = Mathf::RoundToInt(layout.PixelSize * rasterScale);
    m_glyphs.Clear();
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
                    AddGlyphQuad(m_glyphs, glyph, box, item.LocalToWorld, color);
                }
                pen += font.GlyphAdvance(codepoint, layout.PixelSize);
            }
        }
    }
    if (m_glyphs.Empty()) {
        return;
    }
    std::optional<UiArea> area;
    if (screenSpace) {
        const float(&start)[3] = m_glyphs.Vertices().front().Position;
        area = UiArea{start[0], start[1], start[0], start[1]};
        for (const SpriteVertex& vertex : m_glyphs.Vertices()) {
            area = Extended(*area, vertex.Position);
        }
    }
    m_queue.Place(KeyFor(item, UiShading::Glyphs, m_atlas.Texture()), area).Append(m_glyphs);
}

} // namespace platform::sdl
