/*
 * Turns one atlas glyph into a textured quad: the box's corners go through the matrix in order
 * from its lower left, and the V coordinates are swapped because the box has y up while atlas rows
 * run downwards.
 */
#include "platform/sdl/GlGlyphQuads.h"

#include "platform/sdl/GlGlyphAtlas.h"
#include "platform/sdl/GlSpriteBatch.h"

namespace platform::sdl {

void AddGlyphQuad(SpriteGeometry& batch, const AtlasGlyph& glyph, const Rect& box,
                  const Matrix4x4& localToWorld, Color color) {
    const Vector3 corners[4] = {
        localToWorld.MultiplyPoint3x4({box.XMin(), box.YMin(), 0.0f}),
        localToWorld.MultiplyPoint3x4({box.XMax(), box.YMin(), 0.0f}),
        localToWorld.MultiplyPoint3x4({box.XMax(), box.YMax(), 0.0f}),
        localToWorld.MultiplyPoint3x4({box.XMin(), box.YMax(), 0.0f}),
    };
    // The bitmap's first row is the glyph's top edge.
    batch.AddQuad(corners, {glyph.UvMin.x, glyph.UvMax.y}, {glyph.UvMax.x, glyph.UvMin.y}, color);
}

} // namespace platform::sdl
