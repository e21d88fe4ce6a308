/*
 * Pins down the exact form in which colour tags are written, and checks that stripping takes tags
 * out again while leaving text that only resembles one.
 */
#include "platform/text/RichText.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::Color32;
using platform::RichText;

// Each channel becomes two hex digits in the order red, green, blue, alpha, so 10 is padded to 0A.
// Empty text still gets both tags.
TEST(RichTextTest, ColorWrapsTextInAnUpperCaseTag) {
    EXPECT_EQ(RichText::Color("hi", Color32(255, 128, 0, 255)), "<color=#FF8000FF>hi</color>");
    EXPECT_EQ(RichText::Color("", Color32(10, 11, 171, 0)), "<color=#0A0BAB00></color>");
    EXPECT_EQ(RichText::ColorTag(Color32(100, 100, 100, 255)), "<color=#646464FF>");

    platform::TextBuffer buffer(64);
    buffer.Append("> ");
    RichText::AppendColor(buffer, "x", Color32(1, 2, 3, 4));
    EXPECT_EQ(buffer.View(), "> <color=#01020304>x</color>");
}

TEST(RichTextTest, StripRemovesKnownTagsOnly) {
    struct Case {
        std::string Text;
        std::string Expected;
    };
    // An opening tag goes only if its value is valid: #12 is too short and stays, though its
    // closing tag is removed. A tag without its closing bracket stays too.
    const Case cases[] = {
        {RichText::Color("5 / 20", Color32(255, 0, 0, 255)), "5 / 20"},
        {"<color=\"#FF0000FF\">red</color> and <color=#fff>white</color>", "red and white"},
        {"<color=yellow>warm</color>", "warm"},
        {"<b>bold</b> <i>it</i> <size=24>big</size>", "bold it big"},
        {"<color=#FF0000FF><b>nested</b></color>!", "nested!"},
        {"a < b and c > d", "a < b and c > d"},
        {"<3 <unknown>tag</unknown>", "<3 <unknown>tag</unknown>"},
        {"<color=#12>bad</color>", "<color=#12>bad"},
        {"<color=#FF0000FF", "<color=#FF0000FF"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RichText::Strip(c.Text), c.Expected) << c.Text;
}

} // namespace
