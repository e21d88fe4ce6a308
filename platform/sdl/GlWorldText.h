#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

namespace platform {
class Renderer;
} // namespace platform

namespace platform::sdl {

class GlGlyphAtlas;
class GlSpriteBatch;

// The glyphs of a 3D text renderer as world-space quads. Kept apart from the UI text code: the two text
// headers each declare their own anchor enum.
class GlWorldText {
public:
    // False when the renderer is not a text renderer. `tint` multiplies the text colour.
    static bool AppendGlyphs(const Renderer& renderer, const Matrix4x4& localToWorld, Color tint,
                             GlGlyphAtlas& atlas, GlSpriteBatch& batch);
};

} // namespace platform::sdl
