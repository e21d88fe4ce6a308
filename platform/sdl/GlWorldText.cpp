/*
 * Turns the laid-out glyphs of a 3D text into coloured quads in a sprite batch: each one is looked
 * up in the glyph atlas and, if it has something to draw, added under the object's transform.
 */
#include "platform/sdl/GlWorldText.h"

#include "platform/render/TextMesh.h"
#include "platform/sdl/GlGlyphAtlas.h"
#include "platform/sdl/GlGlyphQuads.h"
#include "platform/sdl/GlSpriteBatch.h"

namespace platform::sdl {

namespace {

// 3D text is usually seen larger than its font size; rasterising at twice the size keeps it sharp.
constexpr int kRasterScale = 2;

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

bool GlWorldText::AppendGlyphs(const Renderer& renderer, const Matrix4x4& localToWorld, Color tint,
                               GlGlyphAtlas& atlas, GlSpriteBatch& batch) {
    const auto* text = dynamic_cast<const TextMesh*>(&renderer);
    if (text == nullptr) {
        return false;
    }
    const Font& font = text->GetFont();
    // Only the atlas lookup uses the doubled size: a font size of 20 asks for glyphs at 40, while
    // the quad's box still comes from the layout.
    const int rasterSize = text->EffectiveFontSize() * kRasterScale;
    const Color color = Multiply(text->TextColor(), tint);
    for (const GlyphQuad& quad : text->Layout()) {
        const AtlasGlyph glyph = atlas.Find(font, quad.Codepoint, rasterSize);
        if (glyph.Drawable) {
            AddGlyphQuad(batch, glyph, quad.Box, localToWorld, color);
        }
    }
    return true;
}

} // namespace platform::sdl
