#pragma once

#include "platform/text/MacroForEach.h"

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// Name tables for enumerations, registered next to the enum:
//
//   enum class EntityType { None = -1, Coins = 10, Gems = 11 };
//   PLATFORM_ENUM_NAMES(EntityType, {EntityType::None, "None"}, {EntityType::Coins, "Coins"},
//                       {EntityType::Gems, "Gems"});
//   PLATFORM_ENUM_MEMBERS(EntityType, None, Coins, Gems);   // same table, names taken from the members
//
// The macro defines `EnumNameTable(E)`, which the functions below find by argument-dependent lookup, so it
// must sit at namespace scope in the enum's own namespace (the global namespace for global enums). For an
// enum nested in a class, place it after the class with the qualified name
// (`PLATFORM_ENUM_MEMBERS(Building::State, Idle, Busy)`) or inside the class body with the _IN_CLASS form.
// Register right after the enum: code that looks a name up earlier in a file sees no table. Names must be
// unique (checked at compile time); a value listed twice keeps its first name.
// PLATFORM_ENUM_MEMBERS takes up to 342 members.

namespace platform {

template <class E>
struct EnumEntry {
    E Value;
    std::string_view Name;
};

template <class E, std::size_t N>
struct EnumNameTableData {
    std::string_view TypeName;
    std::array<E, N> Values{};             // declaration order
    std::array<EnumEntry<E>, N> ByValue{}; // sorted by value, first name of a value kept
    std::array<EnumEntry<E>, N> ByName{};  // sorted by name
    std::size_t DistinctValues = 0;
    bool Contiguous = false; // ByValue holds every value from its first to its last
};

namespace detail {

template <class E>
constexpr auto EnumUnderlying(E value) {
    return static_cast<std::underlying_type_t<E>>(value);
}

template <class E, std::size_t N>
consteval EnumNameTableData<E, N> MakeEnumNameTable(std::string_view typeName,
                                                    const EnumEntry<E> (&entries)[N]) {
    EnumNameTableData<E, N> table;
    table.TypeName = typeName;
    for (std::size_t i = 0; i < N; ++i) {
        table.Values[i] = entries[i].Value;
        table.ByName[i] = entries[i];
    }
    // Insertion sorts: stable, so the first name of a repeated value wins.
    for (std::size_t i = 1; i < N; ++i)
        for (std::size_t j = i; j > 0 && table.ByName[j].Name < table.ByName[j - 1].Name; --j)
            std::swap(table.ByName[j], table.ByName[j - 1]);
    for (std::size_t i = 1; i < N; ++i)
        if (table.ByName[i].Name == table.ByName[i - 1].Name)
            throw "duplicate enum member name";
    std::array<EnumEntry<E>, N> sorted{};
    for (std::size_t i = 0; i < N; ++i)
        sorted[i] = entries[i];
    for (std::size_t i = 1; i < N; ++i)
        for (std::size_t j = i;
             j > 0 && EnumUnderlying(sorted[j].Value) < EnumUnderlying(sorted[j - 1].Value); --j)
            std::swap(sorted[j], sorted[j - 1]);
    std::size_t count = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (count == 0 || table.ByValue[count - 1].Value != sorted[i].Value)
            table.ByValue[count++] = sorted[i];
    table.DistinctValues = count;
    table.Contiguous = count > 0 && static_cast<long long>(EnumUnderlying(table.ByValue[count - 1].Value)) -
                                            static_cast<long long>(EnumUnderlying(table.ByValue[0].Value)) ==
                                        static_cast<long long>(count - 1);
    return table;
}

} // namespace detail

// True for enums that registered a name table.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
    EnumNameTable(value);
};

template <NamedEnum E>
const auto& EnumTableOf() {
    return EnumNameTable(E{});
}

// Member name, or "" for a value that is no member (or an enum without a table).
template <class E>
requires std::is_enum_v<E> std::string_view EnumName(E value) {
    if constexpr (!NamedEnum<E>) {
        return {};
    } else {
        const auto& table = EnumTableOf<E>();
        const std::size_t count = table.DistinctValues;
        if (count == 0)
            return {};
        const auto raw = detail::EnumUnderlying(value);
        if (table.Contiguous) {
            const auto first = detail::EnumUnderlying(table.ByValue[0].Value);
            if (raw < first ||
                static_cast<long long>(raw) - static_cast<long long>(first) >= static_cast<long long>(count))
                return {};
            return table.ByValue[static_cast<std::size_t>(raw - first)].Name;
        }
        std::size_t low = 0;
        std::size_t high = count;
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            if (detail::EnumUnderlying(table.ByValue[mid].Value) < raw)
                low = mid + 1;
            else
                high = mid;
        }
        if (low < count && table.ByValue[low].Value == value)
            return table.ByValue[low].Name;
        return {};
    }
}

template <class E>
requires std::is_enum_v<E>
bool EnumIsDefined(E value) {
    return !EnumName(value).empty();
}

// Member name; a value that is no member prints as its decimal number.
template <class E>
requires std::is_enum_v<E> std::string EnumToString(E value) {
    const std::string_view name = EnumName(value);
    if (!name.empty())
        return std::string(name);
    return std::to_string(detail::EnumUnderlying(value));
}

// The name of the enum type as written in the registration ("EntityType", "Building::State").
template <NamedEnum E>
std::string_view EnumTypeName() {
    return EnumTableOf<E>().TypeName;
}

// Members in declaration order.
template <NamedEnum E>
std::span<const E> EnumValues() {
    const auto& table = EnumTableOf<E>();
    return std::span<const E>(table.Values.data(), table.Values.size());
}

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    const auto& table = EnumTableOf<E>();
    std::size_t low = 0;
    std::size_t high = table.ByName.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (table.ByName[mid].Name < name)
            low = mid + 1;
        else
            high = mid;
    }
    if (low < table.ByName.size() && table.ByName[low].Name == name)
        return table.ByName[low].Value;
    return std::nullopt;
}

// Case-sensitive member name or the decimal text of a member, white space around it ignored.
template <NamedEnum E>
std::optional<E> EnumParse(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const std::size_t begin = text.find_first_not_of(kSpace);
    if (begin == std::string_view::npos)
        return std::nullopt;
    text = text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
    if (auto byName = EnumFromName<E>(text))
        return byName;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    using Wide =
        std::conditional_t<std::is_signed_v<std::underlying_type_t<E>>, long long, unsigned long long>;
    Wide raw{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), raw);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (!std::in_range<std::underlying_type_t<E>>(raw))
        return std::nullopt;
    const E value = static_cast<E>(raw);
    if (!EnumIsDefined(value))
        return std::nullopt;
    return value;
}

} // namespace platform

#define PLATFORM_ENUM_NAMES_BODY(E, ...)                                                                     \
    {                                                                                                        \
        static constexpr ::platform::EnumEntry<E> kEntries[] = {__VA_ARGS__};                                \
        static constexpr auto kTable = ::platform::detail::MakeEnumNameTable<E>(#E, kEntries);               \
        return kTable;                                                                                       \
    }

#define PLATFORM_ENUM_NAMES(E, ...)                                                                          \
    [[maybe_unused]] inline const auto& EnumNameTable(E)                                                     \
        PLATFORM_ENUM_NAMES_BODY(E, __VA_ARGS__) static_assert(true)

#define PLATFORM_ENUM_NAMES_IN_CLASS(E, ...)                                                                 \
    [[maybe_unused]] friend const auto& EnumNameTable(E)                                                     \
        PLATFORM_ENUM_NAMES_BODY(E, __VA_ARGS__) static_assert(true)

#define PLATFORM_ENUM_PP_ENTRY(E, member) {E::member, #member},

#define PLATFORM_ENUM_MEMBERS(E, ...)                                                                        \
    PLATFORM_ENUM_NAMES(E, PLATFORM_FOR_EACH_ARG(PLATFORM_ENUM_PP_ENTRY, E, __VA_ARGS__))

#define PLATFORM_ENUM_MEMBERS_IN_CLASS(E, ...)                                                               \
    PLATFORM_ENUM_NAMES_IN_CLASS(E, PLATFORM_FOR_EACH_ARG(PLATFORM_ENUM_PP_ENTRY, E, __VA_ARGS__))
