/*
 * Labels are laid out in boxes of chosen size, and the tests check their widths, lines, colours
 * and fitted font sizes. Expected widths are measured with the default font, so the tests hold no
 * pixel widths of their own. Markup is split into coloured runs first, and the layout then places
 * those runs on lines. Two rules can reduce the size: a word wider than its box shrinks the text
 * even without best fit, and best fit shrinks text that overflows, down to a minimum.
 */
#include "platform/ui/Text.h"

#include "UiTestScene.h"
#include "platform/ui/RichText.h"

namespace platform {
namespace {

class TextTest : public testing::UiTestScene {
protected:
    // The font size of 20 is the base for the whole fixture: the tests measure expected widths at
    // 20 and expect a text that fits to keep that size.
    Text* Label(const std::string& text, Vector2 size = {400, 100}) {
        RectTransform* rect = Node("label", RootTransform(), size);
        auto* label = rect->GetGameObject()->AddComponent<Text>();
        label->SetFontSize(20);
        label->SetText(text);
        return label;
    }
};

TEST_F(TextTest, RichTextTakesNoWidth) {
    struct Case {
        const char* Markup;
        const char* Plain;
    };
    // Tags may be quoted, named or nested, and they vanish from the plain text. The last two cases
    // are not valid colour tags, one for its name and one for its hex digits, so they must stay in
    // the text as written.
    const Case cases[] = {
        {"<color=#FF8800FF>+120</color> coins", "+120 coins"},
        {"<color=\"#00FF00FF\">Full Refund</color>", "Full Refund"},
        {"x<color=#112233>5</color> <color=red>!</color>", "x5 !"},
        {"<color=#FF0000FF>a<color=#0000FFFF>b</color>c</color>", "abc"},
        {"1 < 2 and <colour=red>", "1 < 2 and <colour=red>"},
        {"<color=#GG0000FF>bad hex</color>", "<color=#GG0000FF>bad hex</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Markup);
        Text* rich = Label(c.Markup);
        Text* plain = Label(c.Plain);
        // The comparison label takes its text literally. This matters in the last two cases, where
        // the plain text still looks like markup.
        plain->SetSupportRichText(false);
        EXPECT_EQ(rich->PlainText(), c.Plain);
        // Without this check, two widths of zero would pass as equal.
        EXPECT_GT(plain->PreferredWidth(), 0.0f);
        EXPECT_FLOAT_EQ(rich->PreferredWidth(), plain->PreferredWidth());
    }
}

TEST_F(TextTest, ColourTagsColourTheirRuns) {
    // The text splits into five runs, one per letter. Alpha 80 in hex is 128 of 255, and a colour
    // with six digits is opaque. The tags nest, so "d" returns to the outer red, while "a" and "e"
    // lie outside them.
    const auto runs = ParseRichText("a<color=#FF000080>b<color=\"#00FF00\">c</color>d</color>e");
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_FALSE(runs[0].TextColor.has_value());
    EXPECT_TRUE(*runs[1].TextColor == Color(1, 0, 0, 128 / 255.0f));
    EXPECT_TRUE(*runs[2].TextColor == Color(0, 1, 0, 1));
    EXPECT_TRUE(*runs[3].TextColor == Color(1, 0, 0, 128 / 255.0f)) << "closing returns to the outer colour";
    EXPECT_EQ(runs[4].Text, "e");

    Text* label = Label("<color=#FF0000FF>Hot</color> day");
    label->SetColor(Color::Black());
    const TextLayout layout = label->Layout();
    ASSERT_EQ(layout.Lines.size(), 1u);
    ASSERT_EQ(layout.Lines[0].Runs.size(), 2u);
    EXPECT_TRUE(layout.Lines[0].Runs[0].TextColor == Color::Red());
    // A run without a colour of its own takes the label's colour during layout.
    EXPECT_TRUE(layout.Lines[0].Runs[1].TextColor == Color::Black());
    // Runs on one line follow each other without a gap: the second begins where the first ends.
    EXPECT_FLOAT_EQ(layout.Lines[0].Runs[1].X, layout.Lines[0].Runs[0].Width);
}

TEST_F(TextTest, WidthsComeFromTheFontsAdvances) {
    Text* label = Label("Hello");
    const Font& font = Font::Default();
    EXPECT_FLOAT_EQ(label->PreferredWidth(), font.MeasureWidth("Hello", 20.0f));
    label->SetText("Hi\nHello");
    EXPECT_FLOAT_EQ(label->PreferredWidth(), font.MeasureWidth("Hello", 20.0f)) << "the widest line";
}

TEST_F(TextTest, WrapsAtWordsAlignsAndTruncates) {
    Text* label = Label("one two three", {0, 0});
    const float wordsWidth = Font::Default().MeasureWidth("one two", 20.0f);
    // One extra unit lets "one two" fit in spite of rounding but leaves no room for "three". The
    // height of 200 is ample, so the width alone decides the breaks.
    label->Rect().SetSizeDelta({wordsWidth + 1.0f, 200.0f});
    TextLayout layout = label->Layout();
    ASSERT_EQ(layout.Lines.size(), 2u);
    EXPECT_EQ(layout.Lines[0].Runs[0].Text, "one two");
    EXPECT_EQ(layout.Lines[1].Runs[0].Text, "three");
    EXPECT_NEAR(label->PreferredHeight(), 2.0f * label->LineHeight(), 1e-4f);

    label->SetAlignment(TextAnchor::UpperRight);
    layout = label->Layout();
    const Rect rect = label->Rect().GetRect();
    // A right-aligned line starts at its own width to the left of the box's right edge, so origin
    // plus width must meet that edge. The line's y is its baseline, one ascent below the top for
    // the first line.
    EXPECT_NEAR(layout.Lines[1].Origin.x + layout.Lines[1].Width, rect.XMax(), 1e-3f);
    EXPECT_NEAR(layout.Lines[0].Origin.y, rect.YMax() - Font::Default().Ascent(20.0f), 1e-3f);

    label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(label->Layout().Lines.size(), 1u);

    label->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    // The box is one and a half lines high, so the second line would fit only in part and is
    // dropped whole until vertical overflow is allowed.
    label->Rect().SetSizeDelta({wordsWidth + 1.0f, label->LineHeight() * 1.5f});
    EXPECT_EQ(label->Layout().Lines.size(), 1u) << "a line that does not fit is cut";
    label->SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(label->Layout().Lines.size(), 2u);
}

TEST_F(TextTest, LinesBreakOnlyBetweenWordsAndAWordWiderThanTheBoxShrinksTheText) {
    const Font& font = Font::Default();
    struct Case {
        const char* Name;
        std::string Text;
        float Width;
        bool BestFit;
        std::vector<std::string> Lines;
        // This is the largest size expected. The checks accept a result up to one below it.
        int Size;
    };
    const float greenhouse = font.MeasureWidth("Greenhouse", 20.0f);
    const Case cases[] = {
        {"a word that fits on its own line moves down whole",
         "Big Greenhouse",
         greenhouse + 1.0f,
         false,
         {"Big", "Greenhouse"},
         20},
        {"a word wider than the box stays whole and shrinks the text",
         "Greenhouse",
         greenhouse * 0.82f,
         false,
         {"Greenhouse"},
         16},
        {"best fit goes below its minimum for a word that is too wide",
         "Apartments",
         font.MeasureWidth("Apartments", 12.0f) + 0.01f,
         true,
         {"Apartments"},
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Text* label = Label(c.Text, {c.Width, 300.0f});
        label->SetResizeTextForBestFit(c.BestFit);
        // The minimum of 18 is set in each case, yet the expected sizes include 16 and 12: keeping
        // a word whole takes precedence over the minimum.
        label->SetResizeTextMinSize(18);
        const TextLayout layout = label->Layout();
        std::vector<std::string> lines;
        for (const TextLayoutLine& line : layout.Lines) {
            // These texts have no tags, so each line is a single run and its text can be compared
            // directly.
            ASSERT_EQ(line.Runs.size(), 1u);
            lines.push_back(line.Runs[0].Text);
            EXPECT_LE(line.Width, c.Width + 1e-3f) << line.Runs[0].Text;
        }
        EXPECT_EQ(lines, c.Lines);
        EXPECT_LE(layout.PixelSize, static_cast<float>(c.Size));
        EXPECT_GE(layout.PixelSize, static_cast<float>(c.Size) - 1.0f) << "the largest size that fits";
    }
}

TEST_F(TextTest, BestFitShrinksATextThatOverflowsItsBoxToTheLargestSizeThatFits) {
    const Font& font = Font::Default();
    struct Case {
        const char* Name;
        std::string Text;
        Vector2 Box;
        HorizontalWrapMode Wrap;
        bool BestFit;
        int MinSize;
        int Expected;
    };
    // This is the line height at the fixture's size of 20. Boxes this tall hold one line at full
    // size, so a text that wraps to two lines there has to shrink.
    const float oneLine = Label("")->LineHeight();
    const Case cases[] = {
        {"a text that fits keeps its size", "Coins", {400, 100}, HorizontalWrapMode::Wrap, true, 10, 20},
        {"one line too wide shrinks to its width",
         "Workplace",
         {font.MeasureWidth("Workplace", 15.0f) + 0.01f, oneLine},
         HorizontalWrapMode::Overflow,
         true,
         10,
         15},
        {"a wrapped text too tall shrinks until its lines fit",
         "one two",
         {font.MeasureWidth("one two", 12.0f) + 0.01f, oneLine},
         HorizontalWrapMode::Wrap,
         true,
         10,
         12},
        {"it never goes below the minimum",
         "Recreation and more",
         {40, oneLine},
         HorizontalWrapMode::Overflow,
         true,
         14,
         14},
        {"without best fit nothing shrinks",
         "Workplace",
         {20, oneLine},
         HorizontalWrapMode::Overflow,
         false,
         10,
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Text* label = Label(c.Text, c.Box);
        label->SetHorizontalOverflow(c.Wrap);
        label->SetResizeTextForBestFit(c.BestFit);
        label->SetResizeTextMinSize(c.MinSize);
        // The fitted size and the layout must agree, while the size set on the label is left alone
        // so that the text can grow again later.
        EXPECT_EQ(label->FittedFontSize(), c.Expected);
        const TextLayout layout = label->Layout();
        EXPECT_EQ(layout.PixelSize, static_cast<float>(c.Expected));
        EXPECT_EQ(label->FontSize(), 20) << "the font size itself stays";
    }

    Text* label = Label("Workplace", {font.MeasureWidth("Workplace", 15.0f) + 0.01f, oneLine});
    label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    label->SetResizeTextForBestFit(true);
    // The steps below mean something only if the label starts out shrunk, hence the assertion.
    ASSERT_EQ(label->FittedFontSize(), 15);
    // A changed box must lead to a new fit, not to the size found for the old one. The same holds
    // for the changed text below, which is too long for 400 units on its single line.
    label->Rect().SetSizeDelta({400, 100});
    EXPECT_EQ(label->FittedFontSize(), 20) << "a wider box gives the size back";
    label->SetText("Workplace Workplace Workplace Workplace Workplace Workplace Workplace");
    EXPECT_LT(label->FittedFontSize(), 20) << "a longer text shrinks again";
}

} // namespace
} // namespace platform
