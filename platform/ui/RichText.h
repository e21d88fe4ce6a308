#pragma once

#include "platform/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A stretch of text with one style.
struct RichTextRun {
    std::string Text;
    std::optional<Color> TextColor;
    bool Bold = false;
    bool Italic = false;
    std::optional<float> Size;
};

// Parses markup: <color=#RRGGBB[AA]>, <color="#RRGGBB[AA]">, <color=red> (named colours), <b>, <i>,
// <size=N> and their closing tags, nested. Text that does not form a known tag stays literal, so a stray
// '<' is shown as typed.
std::vector<RichTextRun> ParseRichText(std::string_view markup);
// The text without its tags.
std::string StripRichText(std::string_view markup);
// "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, white, black, yellow, cyan, magenta, grey,
// gray, orange, clear).
std::optional<Color> ParseRichTextColor(std::string_view value);

} // namespace platform
