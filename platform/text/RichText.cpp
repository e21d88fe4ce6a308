/*
 * Builds colour markup around text and removes known markup from it. The string and buffer
 * versions of colouring share one fixed-size tag builder, so they produce the same bytes.
 * Stripping scans for '<', asks a matcher whether a known tag starts there, then skips that tag or
 * keeps the '<' as ordinary text. Nothing checks that opening and closing tags pair up.
 */
#include "platform/text/RichText.h"

#include <array>

namespace platform {
namespace {

constexpr std::size_t kColorTagLength = 17; // <color=#RRGGBBAA>

std::array<char, kColorTagLength> MakeColorTag(Color32 color) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::array<char, kColorTagLength> tag{'<', 'c', 'o', 'l', 'o', 'r', '=', '#'};
    const std::uint32_t rgba = color.ToRGBA();
    // Takes the hex digits from the highest four bits down: the shift runs from 28 to 0 in steps
    // of 4, so 0x12AB34FF becomes 12AB34FF. The array has no terminating NUL, so callers pass its
    // size.
    for (int i = 0; i < 8; ++i)
        tag[8 + static_cast<std::size_t>(i)] = kHex[(rgba >> (28 - 4 * i)) & 0xF];
    tag[16] = '>';
    return tag;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "#RGB", "#RRGGBB", "#RRGGBBAA" (optionally quoted) or a colour name made of letters.
bool IsColorValue(std::string_view value) {
    // The size check keeps a lone quote from counting as both ends; it then fails the letter test
    // below.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (value.empty())
        return false;
    if (value.front() == '#') {
        const std::size_t digits = value.size() - 1;
        if (digits != 3 && digits != 4 && digits != 6 && digits != 8)
            return false;
        for (char c : value.substr(1))
            if (!IsHexDigit(c))
                return false;
        return true;
    }
    for (char c : value)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

bool IsSizeValue(std::string_view value) {
    if (value.empty())
        return false;
    for (char c : value)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '%' || c == '+' || c == '-'))
            return false;
    return true;
}

// The tag's length when `text` starts with one of the known tags, else 0.
std::size_t TagLength(std::string_view text) {
    const std::size_t close = text.find('>');
    if (close == std::string_view::npos)
        return 0;
    // Drops the first character unchecked, relying on Strip to pass text that begins at a '<'.
    // Matching is exact and case-sensitive.
    const std::string_view inside = text.substr(1, close - 1);
    if (inside == "b" || inside == "/b" || inside == "i" || inside == "/i" || inside == "/color" ||
        inside == "/size")
        return close + 1;
    if (inside.starts_with("color=") && IsColorValue(inside.substr(6)))
        return close + 1;
    if (inside.starts_with("size=") && IsSizeValue(inside.substr(5)))
        return close + 1;
    return 0;
}

} // namespace

std::string RichText::Color(std::string_view text, Color32 color) {
    std::string result = ColorTag(color);
    result += text;
    result += "</color>";
    return result;
}

void RichText::AppendColor(TextBuffer& out, std::string_view text, Color32 color) {
    const auto tag = MakeColorTag(color);
    out.Append(std::string_view(tag.data(), tag.size()));
    out.Append(text);
    out.Append("</color>");
}

std::string RichText::ColorTag(Color32 color) {
    const auto tag = MakeColorTag(color);
    return std::string(tag.data(), tag.size());
}

std::string RichText::Strip(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            result += text.substr(i);
            break;
        }
        result += text.substr(i, open - i);
        const std::size_t length = TagLength(text.substr(open));
        // Only the '<' is kept and the search resumes right after it, so a real tag further on is
        // still found. In "1 < 2 <b>x" the first attempt sees " 2 <b" and fails, the second
        // matches "b", and the result is "1 < 2 x".
        if (length == 0) {
            result += '<';
            i = open + 1;
        } else {
            i = open + length;
        }
    }
    return result;
}

} // namespace platform
