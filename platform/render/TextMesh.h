#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextAnchor.h"

#include <string>
#include <vector>

namespace platform {

enum class TextAlignment { Left, Center, Right };

// One laid-out glyph: its code point and its box in the object's local space (x right, y up).
struct GlyphQuad {
    char32_t Codepoint = 0;
    Rect Box;
};

// Text in the 3D scene, laid out with the real font metrics so sizes match on every backend. One pixel at
// the font size is CharacterSize x 0.1 local units. The backend draws the glyph boxes from its atlas,
// tinted with TextColor; a null material selects its default text material.
class TextMesh : public Renderer {
public:
    static constexpr int kDefaultFontSize = 13;
    static constexpr float kUnitsPerPixel = 0.1f;

    TextMesh() = default;
    TextMesh(const TextMesh& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<TextMesh>(*this); }

    RendererKind Kind() const override { return RendererKind::Text; }

    const std::string& Text() const { return m_text; }
    void SetText(std::string text);
    // 0 selects kDefaultFontSize.
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    float CharacterSize() const { return m_characterSize; }
    void SetCharacterSize(float size);
    TextAnchor Anchor() const { return m_anchor; }
    void SetAnchor(TextAnchor anchor);
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment alignment);
    FontStyle Style() const { return m_style; }
    void SetStyle(FontStyle style);
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);
    Color TextColor() const { return m_color; }
    void SetTextColor(Color color) { m_color = color; }

    const Font& GetFont() const { return Font::Default(m_style); }
    int EffectiveFontSize() const { return m_fontSize > 0 ? m_fontSize : kDefaultFontSize; }
    // Advance in pixels at the font size and style; 0 for characters without a glyph.
    float GlyphAdvance(char32_t codepoint) const;
    // The sum of all glyph advances (line breaks count 0) in local units: advance x CharacterSize x 0.1.
    float MeasureWidth() const;

    const std::vector<GlyphQuad>& Layout() const;
    std::uint64_t TextVersion() const { return m_version; }

    void CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) override;

protected:
    bool ComputeBounds(Bounds& out) const override;
    std::uint64_t GeometryVersion() const override { return m_version; }

private:
    void Changed() { ++m_version; }
    void BuildLayout() const;

    std::string m_text;
    int m_fontSize = 0;
    float m_characterSize = 1.0f;
    TextAnchor m_anchor = TextAnchor::UpperLeft;
    TextAlignment m_alignment = TextAlignment::Left;
    FontStyle m_style = FontStyle::Normal;
    float m_lineSpacing = 1.0f;
    Color m_color = Color::White();
    std::uint64_t m_version = 1;

    mutable std::vector<GlyphQuad> m_layout;
    mutable std::uint64_t m_layoutVersion = 0;
};

} // namespace platform
