/*
 * Draws a list of UI canvases into whatever framebuffer is bound. Mesh triangles and text glyphs
 * become CPU vertices, queued in batches by shading, texture and scissor, and the queue is drawn
 * when the view changes and once at the end. Quads of 2D textures are first cut down to the part
 * worth drawing; each triangle then uses one flat colour, an atlas page or its own texture. The
 * program, matrix and scissor last set are remembered to spare GL calls, and Draw resets that
 * memory at its start because GL state may have changed in between.
 */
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
    // Only the default font is chosen by style; a text's own font serves all its runs, whatever
    // their style. Runs without a Text source use the default font.
    if (text == nullptr || &text->GetFont() == &Font::Default()) {
        return Font::Default(style);
    }
    return text->GetFont();
}

// Fully transparent graphics (the fade cover at rest, touch areas) would blend a whole rectangle for nothing.
bool Invisible(const UiDrawItem& item) {
    // One vertex with some alpha is enough to keep the whole mesh, since the tint fades across its
    // triangles. A mesh without vertices counts as invisible.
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

// Exactly: a trimmed quad gives all its corners the first one's tint.
bool SameTint(const UiVertex& a, const UiVertex& b) {
    return a.Tint.r == b.Tint.r && a.Tint.g == b.Tint.g && a.Tint.b == b.Tint.b && a.Tint.a == b.Tint.a;
}

float HorizontalScale(const Matrix4x4& matrix) {
    // Takes the length of three elements rather than the first alone, so that a rotation does not
    // shrink the scale: 0, 2, 0 after a quarter turn at scale 2 still gives 2.
    return std::sqrt(matrix.m[0] * matrix.m[0] + matrix.m[1] * matrix.m[1] + matrix.m[2] * matrix.m[2]);
}

} // namespace

// Leaves blending enabled and depth writes and face culling off, so whatever draws next must set
// the state it needs. An empty list returns before any GL state is touched.
void GlUiRenderer::Draw(const UiDrawList& list, int width, int height, GLuint sceneDepth) {
    if (list.Canvases.empty()) {
        return;
    }
    // The queue is empty here, so the atlas may empty its pages without changing the texels under
    // a queued batch.
    m_uiAtlas.BeginFrame();
    PrepareDepthTested(sceneDepth);
    // The flat program is left out because it samples no texture.
    for (GlProgram* program : {&m_programs.Images, &m_programs.Glyphs}) {
        program->Use();
        program->Set("uTexture", 0);
    }
    // The glyph program is the sprite program that others share: it reads coverage from red for the UI.
    m_programs.Glyphs.Set("uAlphaFromRed", 1.0f);
    // The loop above made this program current last, so the remembered program matches GL.
    // PrepareDepthTested has to run before the loop, since it makes other programs current.
    m_current = &m_programs.Glyphs;
    m_depthTested = false;
    m_matrixSet = {};
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target gathers coverage: 0.5 drawn over 0 leaves 0.5,
    // where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Makes the first batch set the scissor even if it equals the one remembered from the last
    // Draw.
    m_scissorSet = false;
    m_queue.Clear();
    const UiCanvasDraw* view = nullptr;
    for (const UiCanvasDraw& canvas : list.Canvases) {
        // A skipped canvas does not change the view, so the canvases on either side of it can
        // still share batches.
        if (!Drawable(canvas)) {
            continue;
        }
        // Canvases seen the same way (the screen's, or one camera's) go on in the same batches.
        const bool sameView =
            view != nullptr && canvas.Mode == view->Mode &&
            (canvas.Mode == CanvasRenderMode::ScreenSpace || canvas.ViewCamera == view->ViewCamera);
        // What is queued belongs to the old matrix, viewport and depth mode, so it has to be drawn
        // before BeginCanvas replaces them.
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
    if (m_sceneDepth != 0) {
        // The texture is attached to a framebuffer that the next frame draws into.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
}

void GlUiRenderer::PrepareDepthTested(GLuint sceneDepth) {
    m_sceneDepth = sceneDepth;
    // Without a depth texture the camera canvases use GL's own depth test, and the depth-tested
    // programs are not used.
    if (sceneDepth == 0) {
        return;
    }
    for (GlProgram* program :
         {&m_programs.ImagesDepthTested, &m_programs.GlyphsDepthTested, &m_programs.FlatDepthTested}) {
        program->Use();
        program->Set("uSceneDepth", 1);
        if (program != &m_programs.FlatDepthTested) {
            program->Set("uTexture", 0);
        }
        if (program == &m_programs.GlyphsDepthTested) {
            program->Set("uAlphaFromRed", 1.0f);
        }
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sceneDepth);
    // The image binds and atlas uploads that follow go to the active unit; with unit 1 still
    // active they would replace the depth texture.
    glActiveTexture(GL_TEXTURE0);
}

GlProgram& GlUiRenderer::ProgramFor(UiShading shading) const {
    if (m_depthTested) {
        return shading == UiShading::Flat     ? m_programs.FlatDepthTested
               : shading == UiShading::Glyphs ? m_programs.GlyphsDepthTested
                                              : m_programs.ImagesDepthTested;
    }
    return shading == UiShading::Flat     ? m_programs.Flat
           : shading == UiShading::Glyphs ? m_programs.Glyphs
                                          : m_programs.Images;
}

void GlUiRenderer::UseProgram(UiShading shading) {
    GlProgram& program = ProgramFor(shading);
    if (m_current != &program) {
        program.Use();
        m_current = &program;
    }
    // Each program keeps its own matrix uniform, so each has its own flag: 0 to 2 for the plain
    // programs and 3 to 5 for the depth-tested ones, which puts depth-tested glyphs at 1 + 3 = 4.
    bool& matrixSet = m_matrixSet[static_cast<std::size_t>(shading) + (m_depthTested ? 3u : 0u)];
    if (!matrixSet) {
        program.Set("uMatrix", m_matrix);
        matrixSet = true;
    }
}

void GlUiRenderer::FlushQueued() {
    for (const GlUiBatches::Batch& batch : m_queue.Batches()) {
        UseProgram(batch.Key.Shading);
        // The binding is not remembered as the program is, because atlas uploads bind pages to the
        // same unit while items are being queued. Flat batches need no texture at all.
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
    // Keys without a clip all hold the same zero rectangle, so a run of unclipped batches compares
    // equal and makes no GL calls.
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
    // Flat triangles drop their image's name, so those from different images can share one batch.
    key.Texture = shading == UiShading::Flat ? 0u : texture;
    if (item.Clip) {
        const Rect& rect = *item.Clip;
        UiScissor& clip = key.Clip;
        clip.Enabled = true;
        // Rounds outwards to keep the partly covered pixels at the edges: from 10.4 to 20.2, X is
        // 10 and the width 21 - 10 = 11.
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
    // A canvas seen by a camera that renders into a texture is left out. The null check also lets
    // BeginCanvas use the camera without testing it again.
    return canvas.ViewCamera != nullptr && canvas.ViewCamera->TargetTexture() == nullptr;
}

void GlUiRenderer::BeginCanvas(const UiCanvasDraw& canvas, int width, int height) {
    if (canvas.Mode == CanvasRenderMode::ScreenSpace) {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        m_depthTested = false;
        // One unit is one pixel from the bottom-left corner, so positions on these canvases serve
        // directly as the areas that batches are compared by.
        SetMatrix(Matrix4x4::Ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height),
                                   -100000.0f, 100000.0f));
        return;
    }
    const Camera* camera = canvas.ViewCamera;
    const Rect pixels = camera->PixelRect();
    glViewport(Mathf::RoundToInt(pixels.x), Mathf::RoundToInt(pixels.y), Mathf::RoundToInt(pixels.width),
               Mathf::RoundToInt(pixels.height));
    // With a depth texture the shaders do the comparison, so GL's own test is switched off.
    m_depthTested = m_sceneDepth != 0;
    if (m_depthTested) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        // Depth writes are off, so the UI is only tested against depth that was there before and
        // never hides its own later items.
        glDepthFunc(GL_LEQUAL);
    }
    SetMatrix(camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
}

void GlUiRenderer::DrawItem(const UiDrawItem& item, bool screenSpace) {
    // An empty clip must stop here, as rounding outwards in KeyFor could open it again: 10.5 to
    // 10.5 would become one pixel wide.
    if (item.Clip && (item.Clip->width <= 0.0f || item.Clip->height <= 0.0f)) {
        return;
    }
    // The mesh carries its alpha in its vertex tints while the text is faded by the item's alpha,
    // so each is tested on its own.
    const bool drawsMesh = !item.Mesh.Empty() && !Invisible(item);
    const bool drawsText = item.TextLines && item.Alpha > 0.0f;
    if (!drawsMesh && !drawsText) {
        return;
    }
    if (drawsMesh) {
        DrawMesh(item, screenSpace);
    }
    // Queued after the mesh, so that an item's text blends over its own background.
    if (drawsText) {
        DrawText(item, screenSpace);
    }
}

void GlUiRenderer::DrawMesh(const UiDrawItem& item, bool screenSpace) {
    // One lookup serves the whole item, since the pages are only emptied between frames. Without a
    // texture there is no region.
    const std::optional<UiAtlasRegion> region = m_uiAtlas.Find(item.MainTexture.get());
    const UiMesh& mesh = item.Mesh;
    const auto vertexCount = static_cast<std::uint32_t>(mesh.Vertices.size());
    // DrawQuad casts the texture to Texture2D on the strength of this check.
    const bool trims = item.MainTexture != nullptr && item.MainTexture->Kind() == TextureKind::Texture2D;
    std::size_t i = 0;
    // One or two indices left over at the end make no triangle and are ignored.
    while (i + 2 < mesh.Indices.size()) {
        if (const std::optional<std::uint32_t> base = trims ? QuadAt(mesh, i) : std::nullopt) {
            DrawQuad(item, *base, region, screenSpace);
            i += 6;
            continue;
        }
        const std::uint32_t* corner = &mesh.Indices[i];
        // A triangle that names a vertex past the end is dropped, and the rest of the mesh still
        // draws.
        if (corner[0] < vertexCount && corner[1] < vertexCount && corner[2] < vertexCount) {
            AddTriangle(item,
                        {&mesh.Vertices[corner[0]], &mesh.Vertices[corner[1]], &mesh.Vertices[corner[2]]},
                        region, screenSpace);
        }
        i += 3;
    }
}

void GlUiRenderer::DrawQuad(const UiDrawItem& item, std::uint32_t base,
                            const std::optional<UiAtlasRegion>& region, bool screenSpace) {
    const UiVertex* corners = &item.Mesh.Vertices[base];
    // QuadAt has checked that corners 0 and 2 hold the smallest and largest texture coordinates.
    const UvBox box{corners[0].Uv, corners[2].Uv};
    const Vector3 origin = corners[0].Position;
    const Vector3 alongU = corners[1].Position - origin;
    const Vector3 alongV = corners[3].Position - origin;
    // Only on a parallelogram are the texture coordinates one affine map of the position over both triangles.
    const float skew = (corners[2].Position - origin - alongU - alongV).Magnitude();
    // The tolerance grows with the quad: sides of 300 and 100 allow a skew of 0.04.
    const bool parallelogram = skew <= 1e-4f * (alongU.Magnitude() + alongV.Magnitude());
    const std::optional<UvBox> kept =
        parallelogram ? m_opaqueArea.Find(static_cast<const Texture2D&>(*item.MainTexture), box)
                      : std::nullopt;
    // Any other quadrilateral, or one with nothing to cut off, draws with its corners untouched.
    if (!kept || *kept == box) {
        AddTriangle(item, {&corners[0], &corners[1], &corners[2]}, region, screenSpace);
        AddTriangle(item, {&corners[0], &corners[2], &corners[3]}, region, screenSpace);
        return;
    }
    if (kept->Empty()) {
        return;
    }
    // Texture coordinates run along the quad's sides, so each point of the kept part has its place.
    const Vector2 size = box.Max - box.Min;
    const auto at = [&](Vector2 uv) {
        // The share of the way along each side: in a box from 0.2 to 0.6, a coordinate of 0.3 lies
        // a quarter along. The size is never zero, because QuadAt demands a minimum below the
        // maximum.
        const Vector2 t((uv.x - box.Min.x) / size.x, (uv.y - box.Min.y) / size.y);
        return UiVertex{origin + alongU * t.x + alongV * t.y, uv, corners[0].Tint};
    };
    const std::array<UiVertex, 4> trimmed{at(kept->Min), at({kept->Max.x, kept->Min.y}), at(kept->Max),
                                          at({kept->Min.x, kept->Max.y})};
    AddTriangle(item, {&trimmed[0], &trimmed[1], &trimmed[2]}, region, screenSpace);
    AddTriangle(item, {&trimmed[0], &trimmed[2], &trimmed[3]}, region, screenSpace);
}

std::optional<std::uint32_t> GlUiRenderer::QuadAt(const UiMesh& mesh, std::size_t index) {
    if (index + 6 > mesh.Indices.size()) {
        return std::nullopt;
    }
    const std::uint32_t* at = &mesh.Indices[index];
    const std::uint32_t base = at[0];
    // The two triangles must be written as 8, 9, 10, 8, 10, 11 for a base of 8; indices in another
    // order are drawn triangle by triangle, untrimmed.
    if (base + 3 >= mesh.Vertices.size() || at[1] != base + 1 || at[2] != base + 2 || at[3] != base ||
        at[4] != base + 2 || at[5] != base + 3) {
        return std::nullopt;
    }
    const UiVertex* v = &mesh.Vertices[base];
    const Vector2 min = v[0].Uv;
    const Vector2 max = v[2].Uv;
    // Mirrored coordinates and boxes without width or height fail the strict comparisons.
    const bool alongSides = min.x < max.x && min.y < max.y && v[1].Uv.x == max.x && v[1].Uv.y == min.y &&
                            v[3].Uv.x == min.x && v[3].Uv.y == max.y;
    const bool oneTint = SameTint(v[1], v[0]) && SameTint(v[2], v[0]) && SameTint(v[3], v[0]);
    return alongSides && oneTint ? std::optional<std::uint32_t>(base) : std::nullopt;
}

void GlUiRenderer::AddTriangle(const UiDrawItem& item, const std::array<const UiVertex*, 3>& corners,
                               const std::optional<UiAtlasRegion>& region, bool screenSpace) {
    Vector2 uvMin = corners[0]->Uv;
    Vector2 uvMax = corners[0]->Uv;
    for (const UiVertex* corner : corners) {
        uvMin = Vector2::Min(uvMin, corner->Uv);
        uvMax = Vector2::Max(uvMax, corner->Uv);
    }
    // The box around the three coordinates holds all that the triangle can map to, so one colour
    // over the box means one colour over the triangle.
    const std::optional<Color32> texel = FlatColor(item, uvMin, uvMax, screenSpace);
    // Beyond its region a page holds other images, so a triangle reaching outside samples its own
    // texture instead.
    const bool onPage = !texel && region && region->Covers(uvMin, uvMax);
    GLuint texture = 0;
    if (onPage) {
        texture = m_uiAtlas.PageTexture(region->Page);
    } else if (!texel) {
        texture = m_textures.Sample(item.MainTexture.get());
    }
    std::optional<UiArea> area;
    // Through a camera the covered pixels are not worked out. Without an area the triangle counts
    // as overlapping everything, so it can join only the newest batch, and only if the key
    // matches.
    if (screenSpace) {
        area = UiArea{corners[0]->Position.x, corners[0]->Position.y, corners[0]->Position.x,
                      corners[0]->Position.y};
        for (const UiVertex* corner : corners) {
            area = Extended(*area, corner->Position);
        }
    }
    SpriteGeometry& geometry =
        m_queue.Place(KeyFor(item, texel ? UiShading::Flat : UiShading::Image, texture), area);
    // The flat program samples nothing, so the texel goes into the vertex colour: a tint of 0.5
    // over a texel of 0.4 becomes 0.2.
    const Color sampled = texel ? Color(*texel) : Color::White();
    // The batch may already hold triangles of other items, so the indices start from its present
    // vertex count.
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
    // No value sends the triangle on to the atlas page or its own texture, which is the case for
    // all textured triangles seen through a camera.
    if (texture->Kind() != TextureKind::Texture2D || !screenSpace) {
        return std::nullopt;
    }
    return m_uniformTexels.Find(static_cast<const Texture2D&>(*texture), uvMin, uvMax);
}

void GlUiRenderer::DrawText(const UiDrawItem& item, bool screenSpace) {
    const TextLayout& layout = *item.TextLines;
    const auto* text = ComponentCast<const Text>(item.Source);
    const float rasterScale = screenSpace ? HorizontalScale(item.LocalToWorld) : kWorldRasterScale;
    // Screen text is rasterised at the size it has on screen: a layout size of 20 on a canvas
    // scaled by 1.5 asks for 30.
    const int rasterSize = Mathf::RoundToInt(layout.PixelSize * rasterScale);
    // The glyphs gather here first, because the area of the whole text has to be known before a
    // batch can be chosen.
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
                    // Raster rows count downwards and the layout's y upwards, so Y1 gives the
                    // bottom edge: with a unit of 0.5 and the line at 100, Y0 of -20 and Y1 of 4
                    // span 98 to 110.
                    const Rect box = Rect::MinMaxRect(pen + static_cast<float>(glyph.X0) * unit,
                                                      line.Origin.y - static_cast<float>(glyph.Y1) * unit,
                                                      pen + static_cast<float>(glyph.X1) * unit,
                                                      line.Origin.y - static_cast<float>(glyph.Y0) * unit);
                    AddGlyphQuad(m_glyphs, glyph, box, item.LocalToWorld, color);
                }
                // Moves on for glyphs that draw nothing too, and by the layout's size rather than
                // the raster size, so that rounding the latter does not shift the text.
                pen += font.GlyphAdvance(codepoint, layout.PixelSize);
            }
        }
    }
    // A text without a drawable glyph queues nothing, and the area below needs a first vertex.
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
    // The area is one box around all lines, so later geometry that lies only in a gap between them
    // still counts as overlapping the text.
    m_queue.Place(KeyFor(item, UiShading::Glyphs, m_atlas.Texture()), area).Append(m_glyphs);
}

} // namespace platform::sdl
