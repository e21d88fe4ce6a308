/*
 * Hands out texture rectangles for glyphs, rasterising a glyph the first time its font, codepoint
 * and size are asked for. Find answers from a map and on a miss calls Rasterize, which uploads the
 * coverage at a shelf cursor that moves right along a row and then on to the next. A glyph that
 * does not fit marks the atlas full, and the next BeginFrame forgets all placements, so rectangles
 * handed out during a frame stay valid until it ends.
 */
#include "platform/sdl/GlGlyphAtlas.h"

#include "platform/render/Font.h"

#include <algorithm>
#include <vector>

namespace platform::sdl {

namespace {

// Empty texels around each glyph so bilinear sampling never bleeds a neighbour in.
constexpr int kPadding = 1;

} // namespace

GlGlyphAtlas::GlGlyphAtlas() {
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    const std::vector<std::uint8_t> blank(static_cast<size_t>(kSize) * kSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, blank.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlGlyphAtlas::~GlGlyphAtlas() {
    glDeleteTextures(1, &m_texture);
}

void GlGlyphAtlas::BeginFrame() {
    if (m_full) {
        Reset();
    }
}

void GlGlyphAtlas::Reset() {
    m_glyphs.clear();
    m_shelfX = m_shelfY = m_shelfHeight = 0;
    m_full = false;
}

AtlasGlyph GlGlyphAtlas::Find(const Font& font, char32_t codepoint, int pixelSize) {
    // Sizes are clamped before the lookup, so requests for 160 and 200 share one entry; RasterSize
    // tells the caller which size was really used.
    const Key key{&font, codepoint, std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize)};
    if (auto found = m_glyphs.find(key); found != m_glyphs.end()) {
        return found->second;
    }
    const AtlasGlyph glyph = Rasterize(key);
    // Blanks are remembered, but a glyph refused for lack of room is not, so it gets another try
    // after the reset.
    if (glyph.Drawable || !m_full) {
        m_glyphs.emplace(key, glyph);
    }
    return glyph;
}

AtlasGlyph GlGlyphAtlas::Rasterize(const Key& key) {
    const GlyphBitmap bitmap = key.FontUsed->RasterizeGlyph(key.Codepoint, static_cast<float>(key.PixelSize));
    if (bitmap.Width <= 0 || bitmap.Height <= 0) {
        return {};
    }
    const int width = bitmap.Width + kPadding;
    const int height = bitmap.Height + kPadding;
    // At x 2040 a glyph 12 wide would end at 2052, past 2048, so it opens a new shelf below the
    // tallest glyph of this one.
    if (m_shelfX + width > kSize) {
        m_shelfX = 0;
        m_shelfY += m_shelfHeight;
        m_shelfHeight = 0;
    }
    if (m_shelfY + height > kSize || width > kSize) {
        m_full = true;
        return {};
    }
    const int x = m_shelfX;
    const int y = m_shelfY;
    m_shelfX += width;
    m_shelfHeight = std::max(m_shelfHeight, height);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Bitmap rows are packed bytes; the default alignment of 4 would misread a row 5 wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.Width, bitmap.Height, GL_RED, GL_UNSIGNED_BYTE,
                    bitmap.Alpha.data());
    const float scale = 1.0f / static_cast<float>(kSize);
    AtlasGlyph glyph;
    glyph.Drawable = true;
    glyph.UvMin = {static_cast<float>(x) * scale, static_cast<float>(y) * scale};
    // The padding is left out of the rectangle.
    glyph.UvMax = {static_cast<float>(x + bitmap.Width) * scale,
                   static_cast<float>(y + bitmap.Height) * scale};
    glyph.RasterSize = static_cast<float>(key.PixelSize);
    glyph.X0 = bitmap.OffsetX;
    glyph.Y0 = bitmap.OffsetY;
    glyph.X1 = bitmap.OffsetX + bitmap.Width;
    glyph.Y1 = bitmap.OffsetY + bitmap.Height;
    return glyph;
}

} // namespace platform::sdl
