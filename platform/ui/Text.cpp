/*
 * Turns a string into positioned lines of coloured, styled runs. Shape parses the markup and gives
 * each character its advance at a font size, BreakLines groups those glyphs into lines, and Layout
 * aligns the lines in the rectangle and joins neighbouring glyphs that look alike. The preferred
 * sizes and the fit test use the same two steps, so what they measure breaks the way Layout breaks
 * it at the same size and width. Layout first asks FittedFontSize for the size, and that const
 * search writes its result into the mutable m_fit.
 */
#include "platform/ui/Text.h"

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The word-fit shrink stops at this size even if a word still overflows. A smaller font size is
// left as it is.
constexpr int kSmallestWordFitSize = 6;

// Tags can only add to the base style: an Italic base with a bold run gives BoldAndItalic, and no
// run can take the base's bold away.
FontStyle Combine(FontStyle base, bool bold, bool italic) {
    const bool isBold = bold || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    const bool isItalic = italic || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    if (isBold && isItalic) {
        return FontStyle::BoldAndItalic;
    }
    if (isBold) {
        return FontStyle::Bold;
    }
    return isItalic ? FontStyle::Italic : FontStyle::Normal;
}

template <class GlyphT>
float WidthOf(const std::vector<GlyphT>& line) {
    float width = 0.0f;
    for (const auto& glyph : line) {
        width += glyph.Advance;
    }
    return width;
}

// Runs on the line a wrap cuts, so its hanging spaces don't count in the width used for fitting
// and alignment. Lines ended by a newline or by the end of the text keep theirs.
template <class GlyphT>
void TrimTrailingSpaces(std::vector<GlyphT>& line) {
    while (!line.empty() && line.back().Codepoint == U' ') {
        line.pop_back();
    }
}

} // namespace

Text::Text() : m_font(&Font::Default()) {}

// Keeps m_font non-null, which the other methods rely on when they dereference it. The font is not
// owned, so it has to outlive its use here.
void Text::SetFont(const Font* font) {
    m_customFont = font != nullptr;
    m_font = font != nullptr ? font : &Font::Default();
}

// A custom font serves every style with its one face; only the default font has a face per style.
// Line height and ascent come from m_font whatever the style.
const Font& Text::FontFor(FontStyle style) const {
    return m_customFont ? *m_font : Font::Default(style);
}

std::string Text::PlainText() const {
    return m_richText ? StripRichText(m_text) : m_text;
}

float Text::LineHeight() const {
    return LineHeightAt(m_fontSize);
}

float Text::LineHeightAt(int fontSize) const {
    return m_font->LineHeight(static_cast<float>(fontSize)) * m_lineSpacing;
}

// Appends one colour and one style per run, and Glyph::Run indexes both vectors, so callers must
// pass them in empty.
std::vector<Text::Glyph> Text::Shape(int fontSize, std::vector<Color>& runColors,
                                     std::vector<FontStyle>& runStyles) const {
    std::vector<RichTextRun> runs;
    if (m_richText) {
        runs = ParseRichText(m_text);
    } else {
        runs.push_back({m_text, std::nullopt, false, false, std::nullopt});
    }
    const float size = static_cast<float>(fontSize);
    std::vector<Glyph> glyphs;
    for (size_t r = 0; r < runs.size(); ++r) {
        const FontStyle style = Combine(m_style, runs[r].Bold, runs[r].Italic);
        runColors.push_back(runs[r].TextColor.value_or(GetColor()));
        runStyles.push_back(style);
        const Font& font = FontFor(style);
        const std::string_view text = runs[r].Text;
        size_t index = 0;
        while (index < text.size()) {
            const size_t start = index;
            const char32_t codepoint = Font::NextCodepoint(text, index);
            glyphs.push_back({codepoint, r, font.GlyphAdvance(codepoint, size),
                              std::string(text.substr(start, index - start))});
        }
    }
    return glyphs;
}

// The result has at least one line: empty input gives one empty line, and "a\n" gives two. With
// every advance 10 and a limit of 50, "ab cdef" reaches 60 at the e, so "cd" is carried over and
// the lines become "ab" and "cdef".
std::vector<std::vector<Text::Glyph>> Text::BreakLines(std::vector<Glyph> glyphs, float maxWidth) const {
    std::vector<std::vector<Glyph>> lines(1);
    float width = 0.0f;
    // Index in the current line just after its last space: where a wrap may cut.
    size_t breakAt = 0;
    for (Glyph& glyph : glyphs) {
        if (glyph.Codepoint == U'\n') {
            lines.emplace_back();
            width = 0.0f;
            breakAt = 0;
            continue;
        }
        std::vector<Glyph>& line = lines.back();
        // A space never starts a wrap but hangs past the edge. The small tolerance absorbs float
        // rounding, and an infinite limit never overflows.
        const bool overflows = width + glyph.Advance > maxWidth + 1e-3f && glyph.Codepoint != U' ';
        // Lines break only between words: a word wider than the line stays whole and overflows it (the
        // fitted size shrinks the text until it does not).
        if (overflows && breakAt > 0) {
            std::vector<Glyph> carried(
                std::make_move_iterator(line.begin() + static_cast<std::ptrdiff_t>(breakAt)),
                std::make_move_iterator(line.end()));
            line.resize(breakAt);
            TrimTrailingSpaces(line);
            lines.push_back(std::move(carried));
            width = WidthOf(lines.back());
            breakAt = 0;
        }
        // The push above may reallocate the lines and leave the `line` reference dangling, so from
        // here on the code goes through lines.back().
        lines.back().push_back(std::move(glyph));
        width += lines.back().back().Advance;
        if (lines.back().back().Codepoint == U' ') {
            breakAt = lines.back().size();
        }
    }
    return lines;
}

float Text::PreferredWidth() const {
    std::vector<Color> colors;
    std::vector<FontStyle> styles;
    float widest = 0.0f;
    for (auto& line : BreakLines(Shape(m_fontSize, colors, styles), Mathf::Infinity)) {
        widest = std::max(widest, WidthOf(line));
    }
    return widest;
}

// Measures at the set font size, not the fitted one, and reads the current width when wrapping. An
// empty text still counts as one line high.
float Text::PreferredHeight() const {
    std::vector<Color> colors;
    std::vector<FontStyle> styles;
    const float maxWidth =
        m_horizontalOverflow == HorizontalWrapMode::Wrap ? Rect().Width() : Mathf::Infinity;
    const size_t lines = BreakLines(Shape(m_fontSize, colors, styles), maxWidth).size();
    return static_cast<float>(lines) * LineHeight();
}

bool Text::FitsAt(int fontSize, float width, float height) const {
    std::vector<Color> colors;
    std::vector<FontStyle> styles;
    const float maxWidth = m_horizontalOverflow == HorizontalWrapMode::Wrap ? width : Mathf::Infinity;
    const auto lines = BreakLines(Shape(fontSize, colors, styles), maxWidth);
    for (const auto& line : lines) {
        if (WidthOf(line) > width + 1e-3f) {
            return false;
        }
    }
    return static_cast<float>(lines.size()) * LineHeightAt(fontSize) <= height + 1e-3f;
}

// A wrapping text never splits a word, so a word wider than its box shrinks the whole text (best fit or not,
// below best fit's minimum too) until the word fits across; the height gives way first.
int Text::FittedFontSize() const {
    const bool wraps = m_horizontalOverflow == HorizontalWrapMode::Wrap;
    // A minimum at or above the font size leaves nothing to search, so best fit then counts as
    // off.
    const bool bestFit = m_bestFit && m_bestFitMinSize < m_fontSize;
    if (m_text.empty() || (!wraps && !bestFit)) {
        return m_fontSize;
    }
    const platform::Rect rect = Rect().GetRect();
    const int minSize = bestFit ? m_bestFitMinSize : m_fontSize;
    const FitCache key{
        m_text,     m_font,  m_style, m_horizontalOverflow, rect.width, rect.height, m_lineSpacing,
        m_fontSize, minSize, 0};
    if (key.Text == m_fit.Text && key.Face == m_fit.Face && key.Style == m_fit.Style &&
        key.Wrap == m_fit.Wrap && key.Width == m_fit.Width && key.Height == m_fit.Height &&
        key.Spacing == m_fit.Spacing && key.FontSize == m_fit.FontSize && key.MinSize == m_fit.MinSize) {
        return m_fit.Fitted;
    }
    // The key is stored with Fitted still 0, so each exit below has to fill it in or the next call
    // would return 0.
    m_fit = key;
    int size = m_fontSize;
    // Tries sizes from the largest down and takes the minimum untested: with 14 and a minimum of
    // 10 it tests 14, 13, 12 and 11, then falls to 10.
    for (; size > minSize; --size) {
        if (FitsAt(size, rect.width, rect.height)) {
            m_fit.Fitted = size;
            return size;
        }
    }
    // The infinite height leaves only the width to test. A box without width is skipped, since it
    // would drag the text down to the smallest size for nothing.
    if (wraps && rect.width > 0.0f) {
        while (size > kSmallestWordFitSize && !FitsAt(size, rect.width, Mathf::Infinity)) {
            --size;
        }
    }
    m_fit.Fitted = size;
    return size;
}

TextLayout Text::Layout() const {
    TextLayout layout;
    const int fontSize = FittedFontSize();
    layout.PixelSize = static_cast<float>(fontSize);
    layout.LineHeight = LineHeightAt(fontSize);
    if (m_text.empty()) {
        return layout;
    }
    const platform::Rect rect = Rect().GetRect();
    std::vector<Color> colors;
    std::vector<FontStyle> styles;
    const float maxWidth = m_horizontalOverflow == HorizontalWrapMode::Wrap ? rect.width : Mathf::Infinity;
    auto lines = BreakLines(Shape(fontSize, colors, styles), maxWidth);
    // Drops whole lines from the end: a height of 50 with lines of 16 keeps 3. The check on the
    // line height avoids a division by zero when the spacing is zero.
    if (m_verticalOverflow == VerticalWrapMode::Truncate && layout.LineHeight > 0.0f) {
        const auto fitting = static_cast<size_t>(std::floor(rect.height / layout.LineHeight + 1e-3f));
        lines.resize(std::min(lines.size(), fitting));
    }
    // Relies on the anchors being numbered row by row, three to a row from the top left: 5 gives
    // column 2 and row 1, the right of the middle row.
    const int anchor = static_cast<int>(m_alignment);
    const int column = anchor % 3;
    const int row = anchor / 3;
    const float total = static_cast<float>(lines.size()) * layout.LineHeight;
    // The y axis points up and `top` is the upper edge of the block. For a rectangle from 0 to 100
    // and 40 of text it is 100, 70 or 40.
    const float top = row == 0 ? rect.y + rect.height
                               : (row == 1 ? rect.y + rect.height * 0.5f + total * 0.5f : rect.y + total);
    const float ascent = m_font->Ascent(layout.PixelSize) * m_lineSpacing;
    for (size_t i = 0; i < lines.size(); ++i) {
        TextLayoutLine out;
        out.Width = WidthOf(lines[i]);
        const float x = column == 0 ? rect.x
                                    : (column == 1 ? rect.x + (rect.width - out.Width) * 0.5f
                                                   : rect.x + rect.width - out.Width);
        out.Origin = {x, top - static_cast<float>(i) * layout.LineHeight - ascent};
        float pen = 0.0f;
        for (const Glyph& glyph : lines[i]) {
            // Compares looks and not run indices, so a tag that changes neither colour nor style
            // doesn't split the piece.
            if (out.Runs.empty() || out.Runs.back().Style != styles[glyph.Run] ||
                out.Runs.back().TextColor != colors[glyph.Run]) {
                out.Runs.push_back({"", colors[glyph.Run], styles[glyph.Run], pen, 0.0f});
            }
            out.Runs.back().Text += glyph.Bytes;
            out.Runs.back().Width += glyph.Advance;
            pen += glyph.Advance;
        }
        layout.Lines.push_back(std::move(out));
    }
    return layout;
}

} // namespace platform
