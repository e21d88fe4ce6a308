#pragma once

#include "platform/math/Color32.h"
#include "platform/text/TextBuffer.h"

#include <string>
#include <string_view>

namespace platform {

// Markup understood by the UI text: <color=#RRGGBBAA>...</color>, <b>, <i>, <size=N>.
class RichText {
public:
    // "<color=#RRGGBBAA>text</color>", hex in upper case.
    static std::string Color(std::string_view text, Color32 color);
    static void AppendColor(TextBuffer& out, std::string_view text, Color32 color);
    // "<color=#RRGGBBAA>" alone, for callers that build the text piece by piece.
    static std::string ColorTag(Color32 color);

    // The text without its markup tags (colour in both the #RRGGBBAA and "#RRGGBBAA" forms, bold,
    // italic, size), for measuring what is shown. Anything that is not one of these tags stays.
    static std::string Strip(std::string_view text);
};

} // namespace platform
