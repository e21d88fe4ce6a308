/*
 * Turns font bytes and UTF-8 text into glyph metrics, widths and bitmaps through stb_truetype.
 * Loading parses the bytes once and caches the ASCII glyphs; later lookups go through glyph
 * indices, where 0 means no glyph, and multiply font units by a scale to get pixels. A face that
 * failed to load keeps its Valid flag false, and the checks on that flag turn its results into
 * zeros before the unparsed stb data is used.
 */
#include "platform/render/Font.h"

#include "platform/scene/Log.h"

#include <array>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kAsciiCount = 128;

// Loading and GlyphIndex both map these characters to glyph 0, so a newline or tab adds no width
// even if the font has a glyph for it.
bool IsControl(char32_t codepoint) {
    return codepoint < 0x20 || codepoint == 0x7F;
}

const char* StylePath(FontStyle style) {
    switch (style) {
    case FontStyle::Bold:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case FontStyle::Italic:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
    case FontStyle::BoldAndItalic:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf";
    case FontStyle::Normal:
        break;
    }
    return Font::kDefaultPath;
}

} // namespace

struct Font::Impl {
    // Info points into these bytes instead of copying them, so they must outlive it and must not
    // be resized after loading.
    std::vector<uint8_t> Data;
    stbtt_fontinfo Info{};
    bool Valid = false;
    int Ascent = 0;
    int Descent = 0;
    int LineGap = 0;
    // Glyph index and advance of ASCII, looked up once: most game text is ASCII and measured every frame.
    std::array<int, kAsciiCount> AsciiGlyph{};
    // Kept in font units, so one table serves every pixel size.
    std::array<int, kAsciiCount> AsciiAdvance{};
};

Font::Font(std::unique_ptr<Impl> impl, std::string name) : m_impl(std::move(impl)), m_name(std::move(name)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::LoadFromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Font: cannot open " + path);
        return nullptr;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return LoadFromMemory(std::move(data), path);
}

std::unique_ptr<Font> Font::LoadFromMemory(std::vector<uint8_t> data, std::string name) {
    auto impl = std::make_unique<Impl>();
    impl->Data = std::move(data);
    // Empty data takes the failure path without reaching stb. Index 0 picks the first face when
    // the data is a font collection.
    const int offset = impl->Data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->Data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->Info, impl->Data.data(), offset)) {
        Log::Error("Font: not a TrueType font: " + name);
        return nullptr;
    }
    impl->Valid = true;
    stbtt_GetFontVMetrics(&impl->Info, &impl->Ascent, &impl->Descent, &impl->LineGap);
    for (int c = 0; c < kAsciiCount; ++c) {
        const int glyph = IsControl(static_cast<char32_t>(c)) ? 0 : stbtt_FindGlyphIndex(&impl->Info, c);
        int advance = 0;
        if (glyph != 0) {
            stbtt_GetGlyphHMetrics(&impl->Info, glyph, &advance, nullptr);
        }
        impl->AsciiGlyph[c] = glyph;
        impl->AsciiAdvance[c] = advance;
    }
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<Font>(new Font(std::move(impl), std::move(name)));
}

std::unique_ptr<Font> Font::LoadOrEmpty(const std::string& path) {
    auto font = LoadFromFile(path);
    if (font) {
        return font;
    }
    // This Impl is never parsed and stays invalid, which lets callers hold a font instead of
    // handling null.
    return std::unique_ptr<Font>(new Font(std::make_unique<Impl>(), path));
}

const Font& Font::Default() {
    static const std::unique_ptr<Font> font = LoadOrEmpty(kDefaultPath);
    return *font;
}

const Font& Font::Default(FontStyle style) {
    if (style == FontStyle::Normal) {
        return Default();
    }
    static const std::array<std::unique_ptr<Font>, 3> variants = [] {
        std::array<std::unique_ptr<Font>, 3> loaded;
        const FontStyle styles[] = {FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic};
        for (size_t i = 0; i < loaded.size(); ++i) {
            // LoadFromFile logs an error for a missing file, so the probe lets an absent variant
            // fall back quietly. A file that opens but does not parse is still logged.
            std::ifstream probe(StylePath(styles[i]), std::ios::binary);
            if (probe) {
                loaded[i] = LoadFromFile(StylePath(styles[i]));
            }
        }
        return loaded;
    }();
    // Normal is 0 and has already returned, so Bold (1) maps to slot 0 and BoldAndItalic (3) to
    // slot 2. The enum order and the styles array must stay in step.
    const auto& variant = variants[static_cast<size_t>(style) - 1];
    return variant ? *variant : Default();
}

bool Font::IsValid() const {
    return m_impl->Valid;
}

float Font::Scale(float pixelSize) const {
    if (!m_impl->Valid) {
        return 0.0f;
    }
    // The scale is pixels per font unit: with 2048 units per em, 16 pixels gives 16 / 2048, so an
    // advance of 1024 units becomes 8 pixels.
    return stbtt_ScaleForMappingEmToPixels(&m_impl->Info, pixelSize);
}

int Font::GlyphIndex(char32_t codepoint) const {
    if (!m_impl->Valid || IsControl(codepoint)) {
        return 0;
    }
    if (codepoint < kAsciiCount) {
        return m_impl->AsciiGlyph[codepoint];
    }
    return stbtt_FindGlyphIndex(&m_impl->Info, static_cast<int>(codepoint));
}

int Font::UnscaledAdvance(char32_t codepoint) const {
    if (codepoint < kAsciiCount) {
        return m_impl->Valid ? m_impl->AsciiAdvance[codepoint] : 0;
    }
    const int glyph = GlyphIndex(codepoint);
    if (glyph == 0) {
        return 0;
    }
    int advance = 0;
    stbtt_GetGlyphHMetrics(&m_impl->Info, glyph, &advance, nullptr);
    return advance;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return GlyphIndex(codepoint) != 0;
}

float Font::GlyphAdvance(char32_t codepoint, float pixelSize) const {
    return static_cast<float>(UnscaledAdvance(codepoint)) * Scale(pixelSize);
}

GlyphMetrics Font::Glyph(char32_t codepoint, float pixelSize) const {
    GlyphMetrics metrics;
    const int glyph = GlyphIndex(codepoint);
    if (glyph == 0) {
        return metrics;
    }
    const float scale = Scale(pixelSize);
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&m_impl->Info, glyph, &advance, &bearing);
    metrics.Exists = true;
    metrics.Advance = static_cast<float>(advance) * scale;
    metrics.LeftBearing = static_cast<float>(bearing) * scale;
    // The box is in whole pixels, while the advance and bearing above stay fractional.
    stbtt_GetGlyphBitmapBox(&m_impl->Info, glyph, scale, scale, &metrics.X0, &metrics.Y0, &metrics.X1,
                            &metrics.Y1);
    return metrics;
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
    const int a = GlyphIndex(left);
    const int b = GlyphIndex(right);
    if (a == 0 || b == 0) {
        return 0.0f;
    }
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&m_impl->Info, a, b)) * Scale(pixelSize);
}

float Font::MeasureWidth(std::string_view utf8, float pixelSize) const {
    // Advances are added as whole font units and scaled once at the end, so long texts gather no
    // rounding error per character.
    long total = 0;
    size_t index = 0;
    while (index < utf8.size()) {
        total += UnscaledAdvance(NextCodepoint(utf8, index));
    }
    return static_cast<float>(total) * Scale(pixelSize);
}

float Font::Ascent(float pixelSize) const {
    return static_cast<float>(m_impl->Ascent) * Scale(pixelSize);
}

float Font::Descent(float pixelSize) const {
    return static_cast<float>(m_impl->Descent) * Scale(pixelSize);
}

float Font::LineGap(float pixelSize) const {
    return static_cast<float>(m_impl->LineGap) * Scale(pixelSize);
}

float Font::LineHeight(float pixelSize) const {
    // Descent is negative, so subtracting it adds its depth: 15 - (-4) + 1 gives 20 pixels.
    return Ascent(pixelSize) - Descent(pixelSize) + LineGap(pixelSize);
}

GlyphBitmap Font::RasterizeGlyph(char32_t codepoint, float pixelSize) const {
    GlyphBitmap bitmap;
    const GlyphMetrics metrics = Glyph(codepoint, pixelSize);
    // A space has a glyph and an advance but an empty box, so it yields an empty bitmap here.
    if (!metrics.Exists || metrics.X1 <= metrics.X0 || metrics.Y1 <= metrics.Y0) {
        return bitmap;
    }
    bitmap.Width = metrics.X1 - metrics.X0;
    bitmap.Height = metrics.Y1 - metrics.Y0;
    bitmap.OffsetX = metrics.X0;
    bitmap.OffsetY = metrics.Y0;
    bitmap.Alpha.assign(static_cast<size_t>(bitmap.Width) * static_cast<size_t>(bitmap.Height), 0);
    const float scale = Scale(pixelSize);
    // The stride equals the width, so rows are packed without padding. The scale must match the
    // one Glyph used, or the outline would not fit the box.
    stbtt_MakeGlyphBitmap(&m_impl->Info, bitmap.Alpha.data(), bitmap.Width, bitmap.Height, bitmap.Width,
                          scale, scale, GlyphIndex(codepoint));
    return bitmap;
}

char32_t Font::NextCodepoint(std::string_view utf8, size_t& index) {
    const auto byte = [&](size_t i) {
        return static_cast<unsigned char>(utf8[i]);
    };
    // The caller must pass an index inside the text. This byte is consumed whatever it holds, so
    // loops over malformed text still end.
    const unsigned char lead = byte(index++);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t codepoint = 0;
    // The lead byte's high bits tell how many continuation bytes follow, and each of those adds
    // six bits: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        codepoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        codepoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        codepoint = lead & 0x07;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        if (index >= utf8.size() || (byte(index) & 0xC0) != 0x80) {
            // The offending byte is not consumed, so it starts the next character: 0xC3 0x41
            // decodes as U+FFFD, then 'A'.
            return kReplacement;
        }
        codepoint = (codepoint << 6) | (byte(index++) & 0x3F);
    }
    return codepoint;
}

} // namespace platform
