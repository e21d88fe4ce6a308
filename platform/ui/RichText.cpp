/*
 * Splits marked-up text into runs that each have one style. ParseRichText() walks the string; at a
 * '<', ReadTag() decides whether a known tag starts there and ApplyTag() pushes or pops a style on
 * a stack. The text before an accepted tag is then flushed with the style that held before it. A
 * tag refused at either step stays part of the surrounding literal text, so both steps must fail
 * without changing the stack.
 */
#include "platform/ui/RichText.h"

#include <charconv>
#include <cstdint>

namespace platform {

namespace {

// An empty optional means no open tag has set that property, which leaves the choice to whoever
// draws the run.
struct Style {
    std::optional<Color> TextColor;
    bool Bold = false;
    bool Italic = false;
    std::optional<float> Size;
};

enum class TagKind { Color, Bold, Italic, Size };

// Value is a view into the markup being parsed, so a Tag must not outlive that text. Length counts
// both angle brackets.
struct Tag {
    TagKind Kind = TagKind::Color;
    bool Closing = false;
    std::string_view Value;
    size_t Length = 0;
};

std::optional<int> HexByte(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // from_chars stops at the first character it cannot use, so the end is checked too; otherwise
    // "1g" would pass as 1.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::string_view Unquote(std::string_view value) {
    // The length check keeps a single quote mark from counting as both the opening and the closing
    // one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Reads the tag that starts at markup[0] == '<'.
std::optional<Tag> ReadTag(std::string_view markup) {
    const size_t close = markup.find('>');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view body = markup.substr(1, close - 1);
    Tag tag;
    tag.Length = close + 1;
    if (!body.empty() && body.front() == '/') {
        tag.Closing = true;
        body.remove_prefix(1);
    }
    const size_t equals = body.find('=');
    // Without an '=' the position is npos and substr takes the whole body as the name. Names are
    // compared exactly, so <B> is not a tag.
    const std::string_view name = body.substr(0, equals);
    if (equals != std::string_view::npos) {
        tag.Value = Unquote(body.substr(equals + 1));
    }
    if (name == "color") {
        tag.Kind = TagKind::Color;
    } else if (name == "b") {
        tag.Kind = TagKind::Bold;
    } else if (name == "i") {
        tag.Kind = TagKind::Italic;
    } else if (name == "size") {
        tag.Kind = TagKind::Size;
    } else {
        return std::nullopt;
    }
    const bool needsValue = !tag.Closing && (tag.Kind == TagKind::Color || tag.Kind == TagKind::Size);
    // Opening color and size tags need a value; opening b and i tags and closing tags must not
    // carry one. So <color>, <b=1> and </size=3> are refused.
    if (needsValue == tag.Value.empty() && !(tag.Closing && tag.Value.empty())) {
        return std::nullopt;
    }
    return tag;
}

bool ApplyTag(const Tag& tag, std::vector<Style>& stack) {
    if (tag.Closing) {
        // The bottom entry is the base style and has to stay, so a closing tag with nothing open
        // is refused and shows up as text.
        if (stack.size() <= 1) {
            return false;
        }
        stack.pop_back();
        return true;
    }
    // Starting from a copy of the current style makes nested tags add up: <b><i> is both bold and
    // italic, and one pop brings back plain bold.
    Style next = stack.back();
    switch (tag.Kind) {
    case TagKind::Color: {
        const auto color = ParseRichTextColor(tag.Value);
        if (!color) {
            return false;
        }
        next.TextColor = color;
        break;
    }
    case TagKind::Bold:
        next.Bold = true;
        break;
    case TagKind::Italic:
        next.Italic = true;
        break;
    case TagKind::Size: {
        float size = 0.0f;
        const auto [end, error] =
            std::from_chars(tag.Value.data(), tag.Value.data() + tag.Value.size(), size);
        // The number must fill the whole value, so "12px" is refused.
        if (error != std::errc() || end != tag.Value.data() + tag.Value.size()) {
            return false;
        }
        next.Size = size;
        break;
    }
    }
    stack.push_back(next);
    return true;
}

bool SameStyle(const RichTextRun& run, const Style& style) {
    const bool sameColor = run.TextColor.has_value() == style.TextColor.has_value() &&
                           (!run.TextColor || *run.TextColor == *style.TextColor);
    return sameColor && run.Bold == style.Bold && run.Italic == style.Italic && run.Size == style.Size;
}

// Neighbouring text of equal style is merged and empty text dropped, so "a<b></b>b" gives a single
// run "ab".
void Append(std::vector<RichTextRun>& runs, const Style& style, std::string_view text) {
    if (text.empty()) {
        return;
    }
    if (!runs.empty() && SameStyle(runs.back(), style)) {
        runs.back().Text.append(text);
        return;
    }
    runs.push_back({std::string(text), style.TextColor, style.Bold, style.Italic, style.Size});
}

} // namespace

std::optional<Color> ParseRichTextColor(std::string_view value) {
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        const std::string_view digits = value.substr(1);
        if (digits.size() != 6 && digits.size() != 8) {
            return std::nullopt;
        }
        // Alpha starts at 255, so six digits mean opaque: #FF8000 becomes 255, 128, 0, 255 before
        // scaling to 0..1.
        int channels[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < digits.size() / 2; ++i) {
            const auto byte = HexByte(digits.substr(i * 2, 2));
            if (!byte) {
                return std::nullopt;
            }
            channels[i] = *byte;
        }
        return Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
    }
    struct Named {
        std::string_view Name;
        Color Value;
    };
    static const Named kNames[] = {
        {"red", Color::Red()},
        {"green", Color(0.0f, 0.5f, 0.0f)},
        {"blue", Color::Blue()},
        {"white", Color::White()},
        {"black", Color::Black()},
        {"yellow", Color::Yellow()},
        {"cyan", Color::Cyan()},
        {"magenta", Color::Magenta()},
        {"grey", Color::Gray()},
        {"gray", Color::Gray()},
        {"orange", Color(1.0f, 0.647f, 0.0f)},
        {"clear", Color::Clear()},
    };
    for (const Named& named : kNames) {
        if (named.Name == value) {
            return named.Value;
        }
    }
    return std::nullopt;
}

std::vector<RichTextRun> ParseRichText(std::string_view markup) {
    std::vector<RichTextRun> runs;
    // One default style from the start, so stack.back() is valid throughout.
    std::vector<Style> stack(1);
    size_t literalStart = 0;
    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        const auto tag = ReadTag(markup.substr(i));
        if (!tag) {
            ++i;
            continue;
        }
        // Copied, not referenced, because ApplyTag() may pop this entry or reallocate the stack.
        const Style before = stack.back();
        if (!ApplyTag(*tag, stack)) {
            // Steps over the '<' alone, not up to the next '>'. In "1 < 2 <b>x" the first '<'
            // reads up to the '>' of <b> and fails, yet the real tag is still found.
            ++i;
            continue;
        }
        Append(runs, before, markup.substr(literalStart, i - literalStart));
        i += tag->Length;
        literalStart = i;
    }
    // Tags left open hold until the end of the text.
    Append(runs, stack.back(), markup.substr(literalStart));
    return runs;
}

// Goes through the full parser, so refused tags are kept here exactly as they are in the runs.
std::string StripRichText(std::string_view markup) {
    std::string plain;
    for (const RichTextRun& run : ParseRichText(markup)) {
        plain += run.Text;
    }
    return plain;
}

} // namespace platform
