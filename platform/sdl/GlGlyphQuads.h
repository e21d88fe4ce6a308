#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"

namespace platform::sdl {

class GlGlyphAtlas;
class SpriteGeometry;
struct AtlasGlyph;

// Adds one glyph quad: `box` is the glyph's metric box in local space (x right, y up), carried to the
// batch's space by `localToWorld`.
void AddGlyphQuad(SpriteGeometry& batch, const AtlasGlyph& glyph, const Rect& box,
                  const Matrix4x4& localToWorld, Color color);

} // namespace platform::sdl
