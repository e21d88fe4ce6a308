/*
 * Expands composite patterns such as "{0,-5:F2}" into a TextSink. Control runs from
 * FormatComposite through WritePattern, which copies literal text, to WriteItem, which parses one
 * item, then to WriteAligned for padding and WriteArg, which picks a writer by the argument's
 * Kind. The writers return null on success or a short reason, which travels up unchanged. Only the
 * two entry points act on a failure: they cut the sink back to where they started, write the
 * pattern or format itself and log the reason.
 */
#include "platform/text/Format.h"

#include "platform/scene/Log.h"
#include "platform/text/NumberFormatter.h"

#include <charconv>
#include <cstdlib>

namespace platform {
namespace detail {
namespace {

// .NET refuses wider fields too; it keeps a typo from allocating megabytes.
constexpr int kMaxAlignment = 1000000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// An empty format counts as "G". Only one-letter formats are accepted, so "D3" is an error here
// although integers allow it.
const char* WriteEnum(TextSink& out, const FormatArg& arg, std::string_view format) {
    const char letter = format.empty() ? 'G' : format[0];
    const bool single = format.size() <= 1;
    if (single && (letter == 'G' || letter == 'g' || letter == 'F' || letter == 'f')) {
        if (!arg.Text.empty()) {
            out.Append(arg.Text);
            return nullptr;
        }
        // Text is empty when the value has no registered name, so the number is printed instead.
        return FormatSignedNumber(out, arg.Number.Signed, arg.ByteWidth, {});
    }
    if (single && (letter == 'D' || letter == 'd'))
        return FormatSignedNumber(out, arg.Number.Signed, arg.ByteWidth, {});
    if (single && (letter == 'X' || letter == 'x')) {
        char hex[4] = {letter};
        // Hex is padded to two digits per byte by building a number format: a four-byte enum gives
        // "X8", so 10 prints as 0000000A. The longest, "X16", takes three of the four chars.
        const auto end = std::to_chars(hex + 1, hex + sizeof hex, 2 * arg.ByteWidth).ptr;
        return FormatSignedNumber(out, arg.Number.Signed, arg.ByteWidth,
                                  std::string_view(hex, static_cast<std::size_t>(end - hex)));
    }
    return "invalid enum format";
}

const char* WriteArg(TextSink& out, const FormatArg& arg, std::string_view format) {
    switch (arg.Type) {
    case FormatArg::Kind::Signed:
        return FormatSignedNumber(out, arg.Number.Signed, arg.ByteWidth, format);
    case FormatArg::Kind::Unsigned:
        return FormatUnsignedNumber(out, arg.Number.Unsigned, arg.ByteWidth, format);
    case FormatArg::Kind::Float:
        return FormatFloatNumber(out, arg.Number.Float, format);
    case FormatArg::Kind::Double:
        return FormatDoubleNumber(out, arg.Number.Double, format);
    case FormatArg::Kind::Bool:
        out.Append(arg.Number.Bool ? std::string_view("True") : std::string_view("False"));
        return nullptr;
    case FormatArg::Kind::Char:
        out.Append(arg.Number.Char);
        return nullptr;
    case FormatArg::Kind::Text:
        out.Append(arg.Text);
        return nullptr;
    case FormatArg::Kind::Enum:
        return WriteEnum(out, arg, format);
    case FormatArg::Kind::Custom:
        // The custom writer returns nothing, so a format it cannot use is not reported from here.
        arg.WriteCustom(out, arg.Object, format);
        return nullptr;
    }
    return "unknown argument";
}

const char* WriteAligned(TextSink& out, const FormatArg& arg, std::string_view format, int alignment) {
    if (alignment == 0)
        return WriteArg(out, arg, format);
    // The width is known only after formatting, so the argument is written once into a counting
    // sink and again into the real one. A custom writer therefore runs twice and must give the
    // same text both times. Format errors surface in the first pass, before any padding is out.
    CountingSink counter;
    if (const char* error = WriteArg(counter, arg, format))
        return error;
    const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
    // Text wider than the field is kept whole. "42" gets three spaces in front for alignment 5 and
    // three behind for -5.
    const std::size_t padding = counter.Characters() < width ? width - counter.Characters() : 0;
    if (alignment > 0) {
        for (std::size_t i = 0; i < padding; ++i)
            out.Append(' ');
    }
    if (const char* error = WriteArg(out, arg, format))
        return error;
    if (alignment < 0) {
        for (std::size_t i = 0; i < padding; ++i)
            out.Append(' ');
    }
    return nullptr;
}

void SkipSpaces(std::string_view pattern, std::size_t& i) {
    while (i < pattern.size() && pattern[i] == ' ')
        ++i;
}

// Reads digits at i and leaves i just past them; fails if there is none or the value exceeds
// limit. Checking after each digit keeps the int from overflowing, since value is at most limit
// before it is multiplied by ten.
bool ParseNumber(std::string_view pattern, std::size_t& i, int limit, int& value) {
    if (i >= pattern.size() || !IsDigit(pattern[i]))
        return false;
    value = 0;
    for (; i < pattern.size() && IsDigit(pattern[i]); ++i) {
        value = value * 10 + (pattern[i] - '0');
        if (value > limit)
            return false;
    }
    return true;
}

// One "{index[,alignment][:format]}" item starting at the '{' at i; leaves i just past its '}'.
const char* WriteItem(TextSink& out, std::string_view pattern, std::size_t& i,
                      std::span<const FormatArg> args) {
    ++i;
    int index = 0;
    if (!ParseNumber(pattern, i, kMaxAlignment, index))
        return "expected an argument index";
    SkipSpaces(pattern, i);
    int alignment = 0;
    if (i < pattern.size() && pattern[i] == ',') {
        ++i;
        SkipSpaces(pattern, i);
        const bool left = i < pattern.size() && pattern[i] == '-';
        if (left)
            ++i;
        if (!ParseNumber(pattern, i, kMaxAlignment, alignment))
            return "expected an alignment";
        alignment = left ? -alignment : alignment;
        SkipSpaces(pattern, i);
    }
    std::string_view format;
    if (i < pattern.size() && pattern[i] == ':') {
        const std::size_t start = ++i;
        // The format ends at the first brace of either kind, so it cannot contain one; a '{' here
        // makes the item count as unclosed.
        while (i < pattern.size() && pattern[i] != '}' && pattern[i] != '{')
            ++i;
        format = pattern.substr(start, i - start);
    }
    if (i >= pattern.size() || pattern[i] != '}')
        return "unclosed format item";
    ++i;
    // Checked after the syntax, so a malformed item reports its syntax error first.
    if (static_cast<std::size_t>(index) >= args.size())
        return "argument index out of range";
    return WriteAligned(out, args[static_cast<std::size_t>(index)], format, alignment);
}

const char* WritePattern(TextSink& out, std::string_view pattern, std::span<const FormatArg> args) {
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::size_t brace = pattern.find_first_of("{}", i);
        if (brace == std::string_view::npos) {
            out.Append(pattern.substr(i));
            return nullptr;
        }
        out.Append(pattern.substr(i, brace - i));
        i = brace;
        // Pairs are taken from the left: "{{{0}}}" gives a literal '{', then the item {0}, then a
        // literal '}'.
        const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == pattern[i];
        if (doubled) {
            out.Append(pattern[i]);
            i += 2;
            continue;
        }
        if (pattern[i] == '}')
            return "unmatched '}'";
        if (const char* error = WriteItem(out, pattern, i, args))
            return error;
    }
    return nullptr;
}

void ReportError(TextSink& out, std::size_t start, std::string_view text, std::string_view what,
                 const char* reason) {
    // Only the text added since start is dropped; what the sink held before the call stays.
    out.Resize(start);
    out.Append(text);
    std::string message(what);
    message += " \"";
    message += text;
    message += "\": ";
    message += reason;
    Log::Error(message);
}

} // namespace

bool FormatComposite(TextSink& out, std::string_view pattern, std::span<const FormatArg> args) {
    const std::size_t start = out.Size();
    const char* error = WritePattern(out, pattern, args);
    if (error == nullptr)
        return true;
    ReportError(out, start, pattern, "bad format pattern", error);
    return false;
}

// Goes straight to WriteArg, so the format is taken as it stands, with no braces or alignment.
bool FormatSingle(TextSink& out, const FormatArg& arg, std::string_view format) {
    const std::size_t start = out.Size();
    const char* error = WriteArg(out, arg, format);
    if (error == nullptr)
        return true;
    ReportError(out, start, format, "bad format", error);
    return false;
}

// Passes everything on to the TextBuffer; Size and Resize are what let a failed format be taken
// back.
void BufferSink::Append(std::string_view text) {
    m_buffer.Append(text);
}
void BufferSink::Append(char c) {
    m_buffer.Append(c);
}
std::size_t BufferSink::Size() const {
    return m_buffer.Size();
}
void BufferSink::Resize(std::size_t size) {
    m_buffer.Resize(size);
}

} // namespace detail
} // namespace platform
