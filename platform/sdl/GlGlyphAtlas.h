#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>

namespace platform {
class Font;
} // namespace platform

namespace platform::sdl {

// Where a rasterised glyph sits in the atlas. UvMin is its top-left texel corner, UvMax its bottom-right
// (bitmap rows run top to bottom). The bitmap covers the glyph's box at the raster size: pixels relative to
// the pen on the baseline, y down, as in GlyphMetrics.
struct AtlasGlyph {
    bool Drawable = false;
    Vector2 UvMin;
    Vector2 UvMax;
    float RasterSize = 0.0f;
    int X0 = 0;
    int Y0 = 0;
    int X1 = 0;
    int Y1 = 0;
};

// One single-channel texture of glyph coverage, rasterised on demand with the fonts' own rasteriser and
// packed in shelves. When it fills up it starts over at the next frame.
class GlGlyphAtlas {
public:
    static constexpr int kSize = 2048;
    // Raster sizes are clamped to this range (in pixels).
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 160;

    GlGlyphAtlas();
    ~GlGlyphAtlas();
    GlGlyphAtlas(const GlGlyphAtlas&) = delete;
    GlGlyphAtlas& operator=(const GlGlyphAtlas&) = delete;

    // Not drawable for blanks and for glyphs that no longer fit this frame.
    AtlasGlyph Find(const Font& font, char32_t codepoint, int pixelSize);
    GLuint Texture() const { return m_texture; }
    // Called between frames: empties a full atlas.
    void BeginFrame();

private:
    struct Key {
        const Font* FontUsed;
        char32_t Codepoint;
        int PixelSize;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<const void*>()(key.FontUsed) ^
                   (static_cast<size_t>(key.Codepoint) * 2654435761u) ^
                   (static_cast<size_t>(key.PixelSize) << 40);
        }
    };

    AtlasGlyph Rasterize(const Key& key);
    void Reset();

    GLuint m_texture = 0;
    std::unordered_map<Key, AtlasGlyph, KeyHash> m_glyphs;
    int m_shelfX = 0;
    int m_shelfY = 0;
    int m_shelfHeight = 0;
    bool m_full = false;
};

} // namespace platform::sdl
