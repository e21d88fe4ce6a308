#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// Horizontal metrics and bitmap box of one glyph at a pixel size. Box coordinates are relative to the pen
// position on the baseline with y growing downwards (the layout of a rasterised bitmap).
struct GlyphMetrics {
    bool Exists = false;
    float Advance = 0.0f;
    float LeftBearing = 0.0f;
    int X0 = 0;
    int Y0 = 0;
    int X1 = 0;
    int Y1 = 0;
};

// An 8-bit coverage bitmap of one glyph, rows top to bottom. Offsets place its top-left corner relative to
// the pen position on the baseline (y down), as in GlyphMetrics.
struct GlyphBitmap {
    int Width = 0;
    int Height = 0;
    int OffsetX = 0;
    int OffsetY = 0;
    std::vector<uint8_t> Alpha;
};

// A TrueType font measured with the same code headless and windowed, so text widths never depend on the
// backend. Pixel sizes are em sizes. A font that failed to load is still usable: it has no glyphs and
// every width is 0.
class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The default face (DejaVu Sans) and its bold/oblique variants; a missing variant falls back to the
    // regular face. Loaded once per process; a load failure is logged once.
    static const Font& Default();
    static const Font& Default(FontStyle style);

    // Returns null (and logs an error) when the file cannot be read or is not a font.
    static std::unique_ptr<Font> LoadFromFile(const std::string& path);
    static std::unique_ptr<Font> LoadFromMemory(std::vector<uint8_t> data, std::string name);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return m_name; }
    bool IsValid() const;

    bool HasGlyph(char32_t codepoint) const;
    float GlyphAdvance(char32_t codepoint, float pixelSize) const;
    GlyphMetrics Glyph(char32_t codepoint, float pixelSize) const;
    float Kerning(char32_t left, char32_t right, float pixelSize) const;

    // Sum of the glyph advances of a UTF-8 text, no kerning; characters without a glyph (line breaks and
    // other control characters included) count 0. Callers wanting the widest line split the text first.
    float MeasureWidth(std::string_view utf8, float pixelSize) const;

    float Ascent(float pixelSize) const;
    // Negative: the distance below the baseline.
    float Descent(float pixelSize) const;
    float LineGap(float pixelSize) const;
    float LineHeight(float pixelSize) const;

    GlyphBitmap RasterizeGlyph(char32_t codepoint, float pixelSize) const;

    // Decodes the code point at index and advances index past it; malformed bytes yield U+FFFD.
    static char32_t NextCodepoint(std::string_view utf8, size_t& index);

private:
    struct Impl;

    Font(std::unique_ptr<Impl> impl, std::string name);
    static std::unique_ptr<Font> LoadOrEmpty(const std::string& path);

    float Scale(float pixelSize) const;
    int GlyphIndex(char32_t codepoint) const;
    int UnscaledAdvance(char32_t codepoint) const;

    std::unique_ptr<Impl> m_impl;
    std::string m_name;
};

} // namespace platform
