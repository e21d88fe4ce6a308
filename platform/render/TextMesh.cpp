/*
 * Turns a string into glyph boxes in local space and submits them as one draw item. The layout
 * setters store a value and raise m_version; nothing is measured until Layout() finds
 * m_layoutVersion behind and rebuilds. Drawing and bounds both go through Layout(), so they see
 * the same boxes. BuildLayout places glyphs in font pixels, with y = 0 at the top of the first
 * line, and scales to local units last.
 */
#include "platform/render/TextMesh.h"

#include "platform/scene/Transform.h"

#include <algorithm>

namespace platform {

namespace {

// A line's glyphs run from FirstGlyph in m_layout to the next line's FirstGlyph, so an empty line
// has equal ends. Width is the summed advance in pixels, not the extent of the ink.
struct Line {
    size_t FirstGlyph = 0;
    float Width = 0.0f;
};

// Fraction of the block's width that lies left of the object's origin.
float HorizontalAnchor(TextAnchor anchor) {
    switch (anchor) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
        return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
        return 1.0f;
    default:
        return 0.0f;
    }
}

// Fraction of the block's height by which it is raised. The unraised block hangs below y = 0, so
// upper anchors need 0 and lower ones the full height.
float VerticalAnchor(TextAnchor anchor) {
    switch (anchor) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
        return 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
        return 1.0f;
    default:
        return 0.0f;
    }
}

// Fraction of a line's spare width that goes to its left.
float AlignmentShare(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center:
        return 0.5f;
    case TextAlignment::Right:
        return 1.0f;
    case TextAlignment::Left:
        break;
    }
    return 0.0f;
}

} // namespace

// The layout cache and both versions are left at their defaults (1 and 0), so the copy builds its
// own boxes on its first Layout() call.
TextMesh::TextMesh(const TextMesh& other)
    : Renderer(other), m_text(other.m_text), m_fontSize(other.m_fontSize),
      m_characterSize(other.m_characterSize), m_anchor(other.m_anchor), m_alignment(other.m_alignment),
      m_style(other.m_style), m_lineSpacing(other.m_lineSpacing), m_color(other.m_color) {}

void TextMesh::SetText(std::string text) {
    // Setting the same text again keeps the cached layout; the other setters raise the version
    // even for an equal value.
    if (text == m_text) {
        return;
    }
    m_text = std::move(text);
    Changed();
}

void TextMesh::SetFontSize(int size) {
    m_fontSize = size;
    Changed();
}

void TextMesh::SetCharacterSize(float size) {
    m_characterSize = size;
    Changed();
}

void TextMesh::SetAnchor(TextAnchor anchor) {
    m_anchor = anchor;
    Changed();
}

void TextMesh::SetAlignment(TextAlignment alignment) {
    m_alignment = alignment;
    Changed();
}

void TextMesh::SetStyle(FontStyle style) {
    m_style = style;
    Changed();
}

void TextMesh::SetLineSpacing(float spacing) {
    m_lineSpacing = spacing;
    Changed();
}

float TextMesh::GlyphAdvance(char32_t codepoint) const {
    return GetFont().GlyphAdvance(codepoint, static_cast<float>(EffectiveFontSize()));
}

float TextMesh::MeasureWidth() const {
    return GetFont().MeasureWidth(m_text, static_cast<float>(EffectiveFontSize())) * m_characterSize *
           kUnitsPerPixel;
}

// This const call can rewrite the mutable cache, so the returned boxes hold only until the first
// call after a change.
const std::vector<GlyphQuad>& TextMesh::Layout() const {
    if (m_layoutVersion != m_version) {
        BuildLayout();
        m_layoutVersion = m_version;
    }
    return m_layout;
}

void TextMesh::BuildLayout() const {
    m_layout.clear();
    const Font& font = GetFont();
    const float pixelSize = static_cast<float>(EffectiveFontSize());
    const float lineStep = font.LineHeight(pixelSize) * m_lineSpacing;
    // Starting with one line keeps lines.back() valid, even for empty text.
    std::vector<Line> lines(1);
    float pen = 0.0f;
    size_t index = 0;
    while (index < m_text.size()) {
        // NextCodepoint moves index past what it read; the loop has no other step.
        const char32_t codepoint = Font::NextCodepoint(m_text, index);
        if (codepoint == U'\n') {
            lines.back().Width = pen;
            lines.push_back({m_layout.size(), 0.0f});
            pen = 0.0f;
            continue;
        }
        const GlyphMetrics glyph = font.Glyph(codepoint, pixelSize);
        // A glyph without ink, or one the font lacks, gets no box, but its advance below still
        // moves the pen.
        if (glyph.Exists && glyph.X1 > glyph.X0 && glyph.Y1 > glyph.Y0) {
            // With ascent 10 and line step 14, the third line's baseline is -10 - 28 = -38. Glyph
            // Y grows downwards, so Y1 gives the box's lower edge.
            const float baseline = -font.Ascent(pixelSize) - lineStep * static_cast<float>(lines.size() - 1);
            m_layout.push_back({codepoint, Rect::MinMaxRect(pen + static_cast<float>(glyph.X0),
                                                            baseline - static_cast<float>(glyph.Y1),
                                                            pen + static_cast<float>(glyph.X1),
                                                            baseline - static_cast<float>(glyph.Y0))});
        }
        pen += glyph.Advance;
    }
    // No line break closes the last line, so its width is stored here.
    lines.back().Width = pen;

    float blockWidth = 0.0f;
    for (const Line& line : lines) {
        blockWidth = std::max(blockWidth, line.Width);
    }
    const float blockHeight =
        lineStep * static_cast<float>(lines.size() - 1) + font.Ascent(pixelSize) - font.Descent(pixelSize);
    const float originX = -blockWidth * HorizontalAnchor(m_anchor);
    const float originY = blockHeight * VerticalAnchor(m_anchor);
    const float unit = m_characterSize * kUnitsPerPixel;
    for (size_t l = 0; l < lines.size(); ++l) {
        const size_t end = l + 1 < lines.size() ? lines[l + 1].FirstGlyph : m_layout.size();
        // Centred both ways, a 60 pixel line in a 100 pixel block gets -50 + 20 = -30 and spans
        // -30 to 30.
        const float shift = originX + (blockWidth - lines[l].Width) * AlignmentShare(m_alignment);
        for (size_t g = lines[l].FirstGlyph; g < end; ++g) {
            Rect& box = m_layout[g].Box;
            // The shifts are in pixels, so they are added before scaling.
            box = {(box.x + shift) * unit, (box.y + originY) * unit, box.width * unit, box.height * unit};
        }
    }
}

void TextMesh::CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) {
    (void)view;
    if (Layout().empty()) {
        return;
    }
    // The boxes are in local space, so the object's matrix places them in the world.
    AddDrawItem(out, nullptr, 0, SharedMaterial().get(), GetTransform()->LocalToWorldMatrix());
}

bool TextMesh::ComputeBounds(Bounds& out) const {
    const std::vector<GlyphQuad>& layout = Layout();
    if (layout.empty()) {
        return false;
    }
    // Starting from a real box, not from zero, keeps the origin out of the bounds when the text
    // lies away from it.
    Vector2 lo = layout.front().Box.Min();
    Vector2 hi = layout.front().Box.Max();
    for (const GlyphQuad& glyph : layout) {
        lo = Vector2::Min(lo, glyph.Box.Min());
        hi = Vector2::Max(hi, glyph.Box.Max());
    }
    out = Bounds::FromMinMax({lo.x, lo.y, 0.0f}, {hi.x, hi.y, 0.0f});
    return true;
}

} // namespace platform
