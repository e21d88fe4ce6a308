/*
 * Measures strings with the default face, rasterises single glyphs and feeds the loader bad input,
 * then checks that a scene label agrees with the same measurements. The font tests build no
 * engine, as they ask the shared default face directly. The label test does build one, because its
 * text component lives on a scene object.
 */
#include "platform/render/Font.h"

#include "RenderTestScene.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Log.h"

#include <gtest/gtest.h>

namespace {

using platform::Font;

TEST(FontTest, MeasuresWithTheDefaultFace) {
    const Font& font = Font::Default();
    ASSERT_TRUE(font.IsValid());
    const float hello = font.MeasureWidth("Hello", 20.0f);
    EXPECT_GT(hello, 0.0f);
    EXPECT_EQ(font.MeasureWidth(std::string("Hel") + "lo", 20.0f), hello);
    EXPECT_FLOAT_EQ(font.MeasureWidth("Hello", 40.0f), hello * 2.0f) << "widths scale with the size";
    EXPECT_GT(font.MeasureWidth("WWW", 20.0f), font.MeasureWidth("iii", 20.0f)) << "proportional metrics";
    EXPECT_FLOAT_EQ(font.MeasureWidth("He\nllo", 20.0f), hello) << "line breaks have no advance";
    // The two bytes encode one character, U+00E9, so the text has to be decoded before a glyph is
    // looked up.
    EXPECT_GT(font.MeasureWidth("\xC3\xA9", 20.0f), 0.0f) << "UTF-8 beyond ASCII";
    EXPECT_FLOAT_EQ(font.GlyphAdvance(U'\u4E2D', 20.0f), 0.0f) << "no glyph, no advance";
    EXPECT_GT(Font::Default(platform::FontStyle::Bold).MeasureWidth("Hello", 20.0f), hello);
    EXPECT_GT(font.LineHeight(20.0f), 20.0f);
}

TEST(FontTest, RasterisesGlyphCoverage) {
    const platform::GlyphBitmap bitmap = Font::Default().RasterizeGlyph(U'H', 32.0f);
    ASSERT_GT(bitmap.Width, 0);
    ASSERT_GT(bitmap.Height, 0);
    EXPECT_LT(bitmap.OffsetY, 0) << "the glyph's top lies above the baseline";
    int inked = 0;
    for (uint8_t alpha : bitmap.Alpha) {
        inked += alpha > 128 ? 1 : 0;
    }
    // A single one-pixel bar could ink at most Width pixels, so passing needs real strokes.
    EXPECT_GT(inked, bitmap.Width) << "an H has solid strokes";
    EXPECT_EQ(Font::Default().RasterizeGlyph(U' ', 32.0f).Width, 0);
}

TEST(FontTest, MissingFileIsLoggedAndRefused) {
    platform::LogCapture log;
    EXPECT_EQ(Font::LoadFromFile("/nonexistent/font.ttf"), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Font: cannot open /nonexistent/font.ttf"));
    EXPECT_EQ(Font::LoadFromMemory({1, 2, 3, 4}, "junk"), nullptr);
}

TEST(TextMeshTest, WidthFollowsTheFontAtItsSizeAndStyle) {
    platform::Engine engine;
    auto* label = platform::GameObject::Create("label")->AddComponent<platform::TextMesh>();
    label->SetText("Hello");
    label->SetFontSize(20);
    label->SetCharacterSize(0.5f);
    // If Hello measured 50 at size 20, the label would report 50 * 0.5 * 0.1 = 2.5. The advance
    // checked below is not scaled by the character size.
    EXPECT_FLOAT_EQ(label->MeasureWidth(), Font::Default().MeasureWidth("Hello", 20.0f) * 0.5f * 0.1f);
    EXPECT_FLOAT_EQ(label->GlyphAdvance(U'H'), Font::Default().GlyphAdvance(U'H', 20.0f));

    label->SetText("Hello\nLevel 2");
    label->SetAnchor(platform::TextAnchor::MiddleCenter);
    const auto& glyphs = label->Layout();
    // Five letters in each word plus the digit give 11, which makes index 5 below the L that opens
    // the second line.
    EXPECT_EQ(glyphs.size(), 11u) << "spaces and line breaks have no quad";
    const platform::Bounds bounds = label->WorldBounds();
    EXPECT_NEAR(bounds.center.x, 0.0f, 0.1f) << "centred on the object";
    EXPECT_NEAR(bounds.center.y, 0.0f, 0.15f);
    EXPECT_GT(glyphs[0].Box.y, glyphs[5].Box.y) << "the second line sits below the first";
}

} // namespace
