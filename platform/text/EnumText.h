#pragma once

#include "platform/text/EnumNames.h"

#include <type_traits>

namespace platform {

// An enum value that is stored and printed as its member name; converts to and from E implicitly so a
// record field declared as EnumText<E> reads like a plain E.
template <class E>
requires std::is_enum_v<E>
struct EnumText {
    using EnumType = E;

    E Value{};

    constexpr EnumText() = default;
    constexpr EnumText(E value) : Value(value) {}
    constexpr operator E() const { return Value; }
    constexpr EnumText& operator=(E value) {
        Value = value;
        return *this;
    }

    std::string_view Name() const { return EnumName(Value); }
};

template <class T>
inline constexpr bool IsEnumText = false;
template <class E>
inline constexpr bool IsEnumText<EnumText<E>> = true;

} // namespace platform
