#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Font.h"
#include "platform/render/TextAnchor.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/Graphic.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class HorizontalWrapMode { Wrap, Overflow };
PLATFORM_ENUM_MEMBERS(HorizontalWrapMode, Wrap, Overflow);
enum class VerticalWrapMode { Truncate, Overflow };
PLATFORM_ENUM_MEMBERS(VerticalWrapMode, Truncate, Overflow);

// One coloured piece of a laid-out line.
struct TextLayoutRun {
    std::string Text;
    Color TextColor;
    FontStyle Style = FontStyle::Normal;
    // Pen position of the run's first glyph, relative to the line's left end.
    float X = 0.0f;
    float Width = 0.0f;
};

struct TextLayoutLine {
    std::vector<TextLayoutRun> Runs;
    // Left end and baseline in the text's local rectangle coordinates.
    Vector2 Origin;
    float Width = 0.0f;
};

// A laid-out text: what a backend draws, glyph by glyph, with the font at PixelSize canvas units.
struct TextLayout {
    std::vector<TextLayoutLine> Lines;
    float PixelSize = 0.0f;
    float LineHeight = 0.0f;
};

// A UI text. Widths come from the font's real metrics, so layout is the same headless and windowed. With
// rich text on, markup tags take no space.
class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    const Font& GetFont() const { return *m_font; }
    // Null returns to the default face.
    void SetFont(const Font* font);
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size < 1 ? 1 : size; }
    FontStyle Style() const { return m_style; }
    void SetStyle(FontStyle style) { m_style = style; }
    TextAnchor Alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }
    HorizontalWrapMode HorizontalOverflow() const { return m_horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) { m_horizontalOverflow = mode; }
    VerticalWrapMode VerticalOverflow() const { return m_verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode) { m_verticalOverflow = mode; }
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing) { m_lineSpacing = spacing; }
    bool SupportRichText() const { return m_richText; }
    void SetSupportRichText(bool richText) { m_richText = richText; }
    // Best fit: a text that does not fit its rectangle at its font size is laid out at the largest size
    // down to the minimum at which it does (wrapped, when wrapping is on); below that it stays at the
    // minimum.
    bool ResizeTextForBestFit() const { return m_bestFit; }
    void SetResizeTextForBestFit(bool bestFit) { m_bestFit = bestFit; }
    int ResizeTextMinSize() const { return m_bestFitMinSize; }
    void SetResizeTextMinSize(int size) { m_bestFitMinSize = size < 1 ? 1 : size; }
    // The size the text is laid out at in its current rectangle: the font size unless best fit shrinks it.
    int FittedFontSize() const;

    // The text as shown: tags removed when rich text is on.
    std::string PlainText() const;
    // Width of the widest line without wrapping.
    float PreferredWidth() const;
    // Height of all lines wrapped at the current width.
    float PreferredHeight() const;
    float LineHeight() const;

    TextLayout Layout() const;
    // Text draws from its layout, not from triangles.
    void BuildMesh(UiMesh& mesh) const override { (void)mesh; }

private:
    struct Glyph {
        char32_t Codepoint = 0;
        size_t Run = 0;
        float Advance = 0.0f;
        std::string Bytes;
    };
    std::vector<Glyph> Shape(int fontSize, std::vector<Color>& runColors,
                             std::vector<FontStyle>& runStyles) const;
    float LineHeightAt(int fontSize) const;
    bool FitsAt(int fontSize, float width, float height) const;
    std::vector<std::vector<Glyph>> BreakLines(std::vector<Glyph> glyphs, float maxWidth) const;
    const Font& FontFor(FontStyle style) const;

    std::string m_text;
    const Font* m_font = nullptr;
    bool m_customFont = false;
    int m_fontSize = 14;
    FontStyle m_style = FontStyle::Normal;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_verticalOverflow = VerticalWrapMode::Truncate;
    float m_lineSpacing = 1.0f;
    bool m_richText = true;
    bool m_bestFit = false;
    int m_bestFitMinSize = 10;

    // The last best-fit search, kept while nothing it depends on changes (it runs every frame).
    struct FitCache {
        std::string Text;
        const Font* Face = nullptr;
        FontStyle Style = FontStyle::Normal;
        HorizontalWrapMode Wrap = HorizontalWrapMode::Wrap;
        float Width = -1.0f;
        float Height = -1.0f;
        float Spacing = 0.0f;
        int FontSize = 0;
        int MinSize = 0;
        int Fitted = 0;
    };
    mutable FitCache m_fit;
};

} // namespace platform
