#pragma once

#include "platform/text/EnumNames.h"
#include "platform/text/EnumText.h"
#include "platform/text/TextBuffer.h"
#include "platform/text/TextSink.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

// Composite formatting as the game's texts are written: "{0}", "{1:00}", "{0:f3}", "{0,-5}", "{{literal}}",
// with .NET's invariant-culture rules for numbers (see NumberFormatter.h). Bools print True/False, enums
// their member names (or the number for a value that is no member; "D" forces the number), floats with
// no format their shortest round-trip text. A bad pattern or a format that does not fit its argument
// logs an error and yields the pattern text itself; nothing throws.
//
// Other argument types: anything with a ToString(std::string_view format) or ToString() member, or a
// fmt formatter.
namespace platform {
namespace detail {

struct FormatArg {
    enum class Kind : std::uint8_t { Signed, Unsigned, Float, Double, Bool, Char, Text, Enum, Custom };

    Kind Type = Kind::Text;
    std::uint8_t ByteWidth = 8;
    union {
        std::int64_t Signed;
        std::uint64_t Unsigned;
        double Double;
        float Float;
        bool Bool;
        char Char;
    } Number{};
    std::string_view Text;
    const void* Object = nullptr;
    void (*WriteCustom)(TextSink& out, const void* object, std::string_view format) = nullptr;
};

template <class T>
void WriteCustomArg(TextSink& out, const void* object, std::string_view format) {
    const T& value = *static_cast<const T*>(object);
    if constexpr (requires { value.ToString(format); }) {
        out.Append(std::string_view(value.ToString(format)));
    } else if constexpr (requires { value.ToString(); }) {
        out.Append(std::string_view(value.ToString()));
    } else {
        out.Append(std::string_view(fmt::format("{}", value)));
    }
}

template <class E>
FormatArg MakeEnumArg(E value) {
    FormatArg arg;
    arg.Type = FormatArg::Kind::Enum;
    arg.ByteWidth = sizeof(E);
    arg.Number.Signed = static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value));
    arg.Text = EnumName(value);
    return arg;
}

template <class T>
FormatArg MakeFormatArg(const T& value) {
    FormatArg arg;
    if constexpr (std::is_same_v<T, bool>) {
        arg.Type = FormatArg::Kind::Bool;
        arg.Number.Bool = value;
    } else if constexpr (std::is_same_v<T, char>) {
        arg.Type = FormatArg::Kind::Char;
        arg.Number.Char = value;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        arg.Type = FormatArg::Kind::Signed;
        arg.ByteWidth = sizeof(T);
        arg.Number.Signed = value;
    } else if constexpr (std::is_integral_v<T>) {
        arg.Type = FormatArg::Kind::Unsigned;
        arg.ByteWidth = sizeof(T);
        arg.Number.Unsigned = value;
    } else if constexpr (std::is_same_v<T, float>) {
        arg.Type = FormatArg::Kind::Float;
        arg.Number.Float = value;
    } else if constexpr (std::is_floating_point_v<T>) {
        arg.Type = FormatArg::Kind::Double;
        arg.Number.Double = static_cast<double>(value);
    } else if constexpr (std::is_enum_v<T>) {
        return MakeEnumArg(value);
    } else if constexpr (IsEnumText<T>) {
        return MakeEnumArg(value.Value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        if constexpr (std::is_pointer_v<T>) {
            arg.Text = value == nullptr ? std::string_view() : std::string_view(value);
        } else {
            arg.Text = std::string_view(value);
        }
    } else {
        static_assert(
            requires { value.ToString(); } || fmt::is_formattable<T>::value,
            "no text form: give the type a ToString() member or a fmt formatter");
        arg.Type = FormatArg::Kind::Custom;
        arg.Object = &value;
        arg.WriteCustom = &WriteCustomArg<T>;
    }
    return arg;
}

// Writes the pattern; on a bad pattern logs an error, takes back what was written and writes the
// pattern text instead. Returns false in that case.
bool FormatComposite(TextSink& out, std::string_view pattern, std::span<const FormatArg> args);
// One value with a format string ("F2", "#,##0"); on a bad format logs an error and writes the format.
bool FormatSingle(TextSink& out, const FormatArg& arg, std::string_view format);

} // namespace detail

template <class... Args>
void FormatTo(std::string& out, std::string_view pattern, const Args&... args) {
    const std::array<detail::FormatArg, sizeof...(Args)> list{detail::MakeFormatArg(args)...};
    detail::StringSink sink(out);
    detail::FormatComposite(sink, pattern, list);
}

// Appends to the buffer; never allocates for numbers, text, bools and enums.
template <class... Args>
void FormatTo(TextBuffer& out, std::string_view pattern, const Args&... args) {
    const std::array<detail::FormatArg, sizeof...(Args)> list{detail::MakeFormatArg(args)...};
    detail::BufferSink sink(out);
    detail::FormatComposite(sink, pattern, list);
}

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    std::string text;
    FormatTo(text, pattern, args...);
    return text;
}

// The value as text in the given format, as ToString(format) would give it: FormatValue(1234, "#,##0").
template <class T>
std::string FormatValue(const T& value, std::string_view format = {}) {
    std::string text;
    detail::StringSink sink(text);
    detail::FormatSingle(sink, detail::MakeFormatArg(value), format);
    return text;
}

template <class T>
void FormatValueTo(TextBuffer& out, const T& value, std::string_view format = {}) {
    detail::BufferSink sink(out);
    detail::FormatSingle(sink, detail::MakeFormatArg(value), format);
}

} // namespace platform
