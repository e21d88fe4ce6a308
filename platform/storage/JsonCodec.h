/*
 * Converts typed values to and from JSON, choosing the form at compile time. WriteJsonValue and
 * ReadJsonValue are chains of type tests in which the first match wins, and they call themselves
 * for elements, map values and record fields. For a record, PlatformJsonFields passes each field
 * to a JsonFieldWriter or JsonFieldReader, which calls back into those two functions. A read
 * returns false on failure and leaves the reason in the JsonReadContext passed down through the
 * calls; that context also decides whether a bad part is repaired instead.
 */
#pragma once

#include "platform/storage/JsonReadContext.h"
#include "platform/text/EnumNames.h"
#include "platform/text/EnumText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// Conversion of values to and from JSON. Supported: records declared with PLATFORM_JSON_RECORD, bool,
// integers (int64 and uint64 exact), float and double (written in their shortest round-trip form),
// enums (numbers; EnumText<E> as member names), std::string, std::optional, std::vector, std::array,
// std::map / std::unordered_map (object keys: text, integers as decimal text, enums as member names),
// JsonLenientDictionary, Json itself, and types with nlohmann to_json/from_json for ordered_json.
//
// A type converts itself by declaring, in its own namespace (or as hidden friends):
//   void PlatformJsonWrite(platform::Json& out, const T& value);
//   bool PlatformJsonRead(const platform::Json& in, T& value, platform::JsonReadContext& context);
//
// Reading is lenient where data may be old and strict where it is wrong: null keeps the current value
// (std::optional becomes empty), an unknown enum name logs a warning and keeps the current value, a value
// of the wrong kind or out of its type's range (an integer, a float beyond float range, a number that read
// as infinite) fails the whole conversion with the path in the reason, unless the context repairs (see
// JsonReadContext::RepairWithWarnings). Numbers are never written as non-finite.

namespace platform {

using Json = nlohmann::ordered_json;

// A text-keyed dictionary read leniently: values of the wrong kind are skipped instead of failing.
template <class T>
struct JsonLenientDictionary : std::map<std::string, T, std::less<>> {
    using std::map<std::string, T, std::less<>>::map;
};

// Declared ahead because the field writer and reader in detail call these, while their definitions
// need those classes.
template <class T>
void WriteJsonValue(Json& out, const T& value);
template <class T>
bool ReadJsonValue(const Json& in, T& value, JsonReadContext& context);
template <class T>
JsonLenientDictionary<T> ReadLenientDictionary(const Json& object);

namespace detail {

// Depends on a template parameter, so a static_assert on it fires only when its branch is
// instantiated and not whenever the header is parsed.
template <class>
inline constexpr bool kAlwaysFalse = false;

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

template <class T>
inline constexpr bool kIsVector = false;
template <class T, class A>
inline constexpr bool kIsVector<std::vector<T, A>> = true;

template <class T>
inline constexpr bool kIsStdArray = false;
template <class T, std::size_t N>
inline constexpr bool kIsStdArray<std::array<T, N>> = true;

// Needs its own trait: the dictionary derives from std::map, but a partial specialization for
// std::map does not match a derived class.
template <class T>
inline constexpr bool kIsLenientDictionary = false;
template <class T>
inline constexpr bool kIsLenientDictionary<JsonLenientDictionary<T>> = true;

template <class T>
inline constexpr bool kIsMap = false;
template <class K, class V, class C, class A>
inline constexpr bool kIsMap<std::map<K, V, C, A>> = true;
template <class K, class V, class H, class E, class A>
inline constexpr bool kIsMap<std::unordered_map<K, V, H, E, A>> = true;

// Stands in for a field visitor when the JsonRecord concept asks whether a type lists its fields;
// it is never run there, just type-checked.
struct JsonFieldProbe {
    template <class F>
    void operator()(std::string_view, F&) {}
};

// The unqualified call finds PlatformJsonFields by argument-dependent lookup, so a record can live
// in any namespace.
template <class T>
concept JsonRecord = requires(JsonFieldProbe& probe, T& value) {
    PlatformJsonFields(probe, value);
};

// Writing and reading hooks are tested separately, so a type may customize one direction and take
// the general form for the other.
template <class T>
concept JsonCustomWrite = requires(Json& out, const T& value) {
    PlatformJsonWrite(out, value);
};

template <class T>
concept JsonCustomRead = requires(const Json& in, T& value, JsonReadContext& context) {
    { PlatformJsonRead(in, value, context) } -> std::convertible_to<bool>;
};

// Requires both directions, so a type that nlohmann can merely write does not count.
template <class T>
concept NlohmannConvertible = requires(Json& out, const Json& in, const T& value, T& target) {
    nlohmann::adl_serializer<T>::to_json(out, value);
    nlohmann::adl_serializer<T>::from_json(in, target);
};

// The double nearest to the shortest decimal text of the float, so 0.1f is written as 0.1.
double ShortestFloatAsDouble(float value);
// A number the JSON text can hold: NaN becomes 0 and an infinity the largest finite value of its sign,
// with a warning, since a non-finite number would be written as null and lost on the next read.
double FiniteForWriting(double value, double largest);
// False (with the reason) when `in` does not fit the floating-point type.
bool ReadFloatingPoint(const Json& in, float& value, JsonReadContext& context);
bool ReadFloatingPoint(const Json& in, double& value, JsonReadContext& context);
std::string_view JsonKindName(const Json& value);
// Returns the result of context.Fail, so callers can report and leave in one return statement.
bool FailKind(const Json& in, std::string_view expected, JsonReadContext& context);

template <class I>
bool ReadInteger(const Json& in, I& value, JsonReadContext& context) {
    // Tested before is_number_integer, which is also true for unsigned numbers; reading one above
    // the int64 range as signed would wrap.
    if (in.is_number_unsigned()) {
        const auto raw = in.get<std::uint64_t>();
        // in_range compares by mathematical value across signedness, so 300 does not fit uint8_t
        // and -1 below does not fit an unsigned type.
        if (!std::in_range<I>(raw))
            return context.Fail("integer " + std::to_string(raw) + " out of range");
        value = static_cast<I>(raw);
        return true;
    }
    if (in.is_number_integer()) {
        const auto raw = in.get<std::int64_t>();
        if (!std::in_range<I>(raw))
            return context.Fail("integer " + std::to_string(raw) + " out of range");
        value = static_cast<I>(raw);
        return true;
    }
    if (!in.is_number_float())
        return FailKind(in, "an integer", context);
    const double raw = in.get<double>();
    // A number written with a decimal point is accepted when it is whole: 3.0 reads as 3, while
    // 3.5 fails.
    if (!std::isfinite(raw) || std::trunc(raw) != raw)
        return context.Fail("expected an integer, got " + in.dump());
    // The bounds are -2^63 and 2^63, both exact as doubles. The upper one is excluded because
    // casting 2^63 to int64 is undefined, and the range test must come before the cast for the
    // same reason.
    if (raw >= -9223372036854775808.0 && raw < 9223372036854775808.0 &&
        std::in_range<I>(static_cast<std::int64_t>(raw))) {
        value = static_cast<I>(static_cast<std::int64_t>(raw));
        return true;
    }
    // Catches whole numbers from 2^63 up to but not including 2^64: 1e19 is past int64 but fits
    // uint64_t.
    if (raw >= 0 && raw < 18446744073709551616.0 && std::in_range<I>(static_cast<std::uint64_t>(raw))) {
        value = static_cast<I>(static_cast<std::uint64_t>(raw));
        return true;
    }
    return context.Fail("integer " + in.dump() + " out of range");
}

template <class E>
bool ReadEnum(const Json& in, E& value, JsonReadContext& context) {
    using Underlying = std::underlying_type_t<E>;
    // A number is checked against the underlying type and not against the members, so one that
    // names no member is still stored.
    if (in.is_number()) {
        Underlying raw{};
        if (!ReadInteger(in, raw, context))
            return false;
        value = static_cast<E>(raw);
        return true;
    }
    if (!in.is_string())
        return FailKind(in, "an enum name or number", context);
    const auto& text = in.get_ref<const std::string&>();
    std::optional<E> parsed;
    if constexpr (NamedEnum<E>) {
        parsed = EnumParse<E>(text);
    } else {
        // An enum without names accepts its decimal value as text. The whole text must be used up:
        // "12" parses, "12x" and "" do not.
        Underlying raw{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), raw);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            parsed = static_cast<E>(raw);
    }
    if (!parsed) {
        std::string message = "unknown ";
        if constexpr (NamedEnum<E>)
            message += EnumTypeName<E>();
        else
            message += "enum";
        message += " name \"" + text + "\"";
        context.Warn(message);
        // Counts as a successful read with the value untouched, so data holding a name this build
        // does not know still loads.
        return true;
    }
    value = *parsed;
    return true;
}

// The counterpart of ParseMapKey; a key form added to one has to be added to the other, or written
// maps will not read back.
template <class K>
std::string MapKeyText(const K& key) {
    if constexpr (std::is_convertible_v<const K&, std::string_view>) {
        return std::string(std::string_view(key));
    } else if constexpr (std::is_enum_v<K>) {
        return EnumToString(key);
    } else if constexpr (std::is_integral_v<K>) {
        return std::to_string(key);
    } else {
        static_assert(kAlwaysFalse<K>, "map keys must be text, integers or enums");
    }
}

// False when the key text does not name a key (the entry is then skipped with a warning).
template <class K>
bool ParseMapKey(const std::string& text, K& key) {
    // Narrower than the text test in MapKeyText: a key type that merely converts to string_view
    // can be written, but reading needs std::string itself.
    if constexpr (std::is_same_v<K, std::string>) {
        key = text;
        return true;
    } else if constexpr (std::is_enum_v<K>) {
        if constexpr (NamedEnum<K>) {
            auto parsed = EnumParse<K>(text);
            if (parsed)
                key = *parsed;
            return parsed.has_value();
        } else {
            std::underlying_type_t<K> raw{};
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), raw);
            // Assigned even when the text did not parse, so the key means nothing unless the
            // function returns true. The integer branch is alike: "12x" leaves 12 in the key and
            // returns false.
            key = static_cast<K>(raw);
            return error == std::errc() && end == text.data() + text.size() && !text.empty();
        }
    } else if constexpr (std::is_integral_v<K>) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
        return error == std::errc() && end == text.data() + text.size() && !text.empty();
    } else {
        static_assert(kAlwaysFalse<K>, "map keys must be text, integers or enums");
    }
}

// Visitor that PlatformJsonFields calls once per listed field while a record is written. It refers
// to the target object, which must outlive it.
class JsonFieldWriter {
public:
    explicit JsonFieldWriter(Json& object) : m_object(object) {}

    template <class F>
    void operator()(std::string_view key, const F& field) {
        if constexpr (kIsOptional<F>) {
            // An empty optional field gets no key at all, whereas an empty optional written on its
            // own or inside a container becomes null.
            if (!field.has_value())
                return;
        }
        // Indexing an ordered_json object appends a new key at its end, so the text keeps the
        // order in which the record lists its fields.
        WriteJsonValue(m_object[std::string(key)], field);
    }

private:
    Json& m_object;
};

// Visitor that PlatformJsonFields calls once per listed field while a record is read. Visitors
// return nothing, so a failure is remembered in m_failed and asked for afterwards through
// Succeeded.
class JsonFieldReader {
public:
    // get_ref throws when the value is no object, so the caller has to check the kind first, as
    // ReadJsonValue does.
    JsonFieldReader(const Json& object, JsonReadContext& context)
        : m_object(object.get_ref<const Json::object_t&>()), m_context(context) {}

    template <class F>
    void operator()(std::string_view key, F& field) {
        // After the first failure the remaining fields are left alone, so later ones cannot add to
        // or replace the reason.
        if (m_failed)
            return;
        const Json* value = Find(key);
        // A missing key is no error: the field keeps what the record held before the read, usually
        // its default.
        if (value == nullptr)
            return;
        // Opened before the read so that a failure or repair is reported under this key.
        JsonPathScope scope(m_context, key);
        if constexpr (std::is_copy_constructible_v<F>) {
            if (m_context.Repairs()) {
                // A failed read may have changed the field part of the way, for example cleared a
                // vector, so repairing needs the earlier value. A type that cannot be copied has
                // none to return to and fails the record even when the context repairs.
                F kept = field;
                if (!ReadJsonValue(*value, field, m_context)) {
                    field = std::move(kept);
                    m_context.Repaired("using the default");
                }
                // Leaves m_failed unset, so the record goes on with its next field.
                return;
            }
        }
        m_failed = !ReadJsonValue(*value, field, m_context);
    }

    bool Succeeded() const { return !m_failed; }

private:
    // Files are written in field order, so the key after the last match is tried first.
    const Json* Find(std::string_view key) {
        const std::size_t count = m_object.size();
        for (std::size_t step = 0; step < count; ++step) {
            // Wraps around: with 3 entries and the cursor at 2, the order tried is 2, 0, 1. Fields
            // in file order cost one comparison each, others a full circle at worst. An empty
            // object skips the loop, so there is no division by zero.
            const std::size_t index = (m_cursor + step) % count;
            const auto& entry = *(m_object.begin() + static_cast<std::ptrdiff_t>(index));
            if (entry.first == key) {
                // May equal the entry count after the last key; the modulo brings it back to 0.
                m_cursor = index + 1;
                return &entry.second;
            }
        }
        return nullptr;
    }

    // Refers into the JSON value being read, which must outlive the reader.
    const Json::object_t& m_object;
    JsonReadContext& m_context;
    std::size_t m_cursor = 0;
    bool m_failed = false;
};

template <class T>
bool ReadLenientEntry(const Json& in, T& value) {
    // Must precede the integral branch, since bool is an integral type too.
    if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean())
            return false;
        value = in.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        // A context of its own swallows the reason, as a skipped entry is not reported to the
        // caller.
        JsonReadContext quiet;
        // The kind test comes first, so null and text are skipped here without going through the
        // error path.
        return in.is_number() && ReadInteger(in, value, quiet);
    } else if constexpr (std::is_floating_point_v<T>) {
        JsonReadContext quiet;
        return in.is_number() && ReadFloatingPoint(in, value, quiet);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string())
            return false;
        value = in.get_ref<const std::string&>();
        return true;
    } else {
        JsonReadContext quiet;
        // For the remaining types null follows the general rule and counts as read, so such an
        // entry is kept with its initial value unless the type handles null itself.
        return ReadJsonValue(in, value, quiet);
    }
}

} // namespace detail

template <class T>
void WriteJsonValue(Json& out, const T& value) {
    // The order of the branches matters. A type's own hook comes first and so overrides the forms
    // below, even for a record or an enum.
    if constexpr (detail::JsonCustomWrite<T>) {
        PlatformJsonWrite(out, value);
    } else if constexpr (detail::JsonRecord<T>) {
        out = Json::object();
        detail::JsonFieldWriter writer(out);
        PlatformJsonFields(writer, value);
    } else if constexpr (std::is_same_v<T, Json>) {
        out = value;
    } else if constexpr (std::is_same_v<T, bool>) {
        out = value;
    } else if constexpr (std::is_same_v<T, float>) {
        // Made finite before shortening: an infinite float becomes the largest float, then the
        // short decimal form of that. The cast back to float is exact, because both possible
        // inputs are float values.
        out = detail::ShortestFloatAsDouble(static_cast<float>(
            detail::FiniteForWriting(value, static_cast<double>(std::numeric_limits<float>::max()))));
    } else if constexpr (std::is_floating_point_v<T>) {
        out = detail::FiniteForWriting(static_cast<double>(value), std::numeric_limits<double>::max());
    } else if constexpr (std::is_arithmetic_v<T>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (IsEnumText<T>) {
        // A value without a name falls back to its number, which ReadEnum accepts as well, so it
        // is not lost.
        const std::string_view name = EnumName(value.Value);
        if (name.empty())
            out = static_cast<std::underlying_type_t<typename T::EnumType>>(value.Value);
        else
            out = name;
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out = std::string_view(value);
    } else if constexpr (detail::kIsOptional<T>) {
        if (value.has_value())
            WriteJsonValue(out, *value);
        else
            out = nullptr;
    } else if constexpr (detail::kIsVector<T> || detail::kIsStdArray<T>) {
        // Set before the loop so that an empty container is written as [] and not as null.
        out = Json::array();
        for (const auto& element : value)
            WriteJsonValue(out.emplace_back(), element);
    } else if constexpr (detail::kIsLenientDictionary<T> || detail::kIsMap<T>) {
        // As with arrays, an empty map has to come out as {} and not as null.
        out = Json::object();
        for (const auto& [key, element] : value)
            WriteJsonValue(out[detail::MapKeyText(key)], element);
    } else if constexpr (detail::NlohmannConvertible<T>) {
        out = value;
    } else {
        static_assert(detail::kAlwaysFalse<T>,
                      "no JSON form: declare PLATFORM_JSON_RECORD or PlatformJsonWrite/PlatformJsonRead");
    }
}

template <class T>
bool ReadJsonValue(const Json& in, T& value, JsonReadContext& context) {
    // Optionals, Json and types with their own hook are handled ahead of the common null test,
    // because null has a meaning for them: it empties an optional, is stored as it is in a Json,
    // and is passed on to the hook.
    if constexpr (detail::kIsOptional<T>) {
        if (in.is_null()) {
            value.reset();
            return true;
        }
        // Starts from a fresh inner value, so a record inside an optional takes its own defaults
        // for missing keys and not what it held before. If the read fails, the optional stays
        // filled.
        value.emplace();
        return ReadJsonValue(in, *value, context);
    } else if constexpr (std::is_same_v<T, Json>) {
        value = in;
        return true;
    } else if constexpr (detail::JsonCustomRead<T>) {
        return PlatformJsonRead(in, value, context);
    } else {
        // Succeeds without touching the value; for an element of a vector or map this means the
        // freshly initialized one.
        if (in.is_null())
            return true;
        if constexpr (detail::JsonRecord<T>) {
            // Has to come before the reader is built, whose constructor throws on anything but an
            // object.
            if (!in.is_object())
                return detail::FailKind(in, "an object", context);
            detail::JsonFieldReader reader(in, context);
            PlatformJsonFields(reader, value);
            return reader.Succeeded();
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!in.is_boolean())
                return detail::FailKind(in, "true or false", context);
            value = in.get<bool>();
            return true;
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!in.is_number())
                return detail::FailKind(in, "a number", context);
            return detail::ReadFloatingPoint(in, value, context);
        } else if constexpr (std::is_integral_v<T>) {
            return detail::ReadInteger(in, value, context);
        } else if constexpr (std::is_enum_v<T>) {
            return detail::ReadEnum(in, value, context);
        } else if constexpr (IsEnumText<T>) {
            return detail::ReadEnum(in, value.Value, context);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!in.is_string())
                return detail::FailKind(in, "a string", context);
            value = in.get_ref<const std::string&>();
            return true;
        } else if constexpr (detail::kIsVector<T>) {
            if (!in.is_array())
                return detail::FailKind(in, "an array", context);
            // The old contents go before the first element is read, so after a failure the vector
            // holds just the elements before the bad one.
            value.clear();
            value.reserve(in.size());
            for (std::size_t i = 0; i < in.size(); ++i) {
                typename T::value_type element{};
                JsonPathScope scope(context, i);
                if (!ReadJsonValue(in[i], element, context)) {
                    if (!context.Repairs())
                        return false;
                    // When repairing, a bad record is dropped and the later ones move up: an
                    // object, 5 and an object give two records. Plain values do not move: 1, "x",
                    // 3 read as ints give 1, 0, 3.
                    if constexpr (detail::JsonRecord<typename T::value_type>) {
                        context.Repaired("dropped");
                        continue;
                    } else {
                        // A plain value keeps its place, since the ones after it may be read by their index.
                        context.Repaired("using the default");
                        // Reset because the failed read may have filled the element partly.
                        element = typename T::value_type{};
                    }
                }
                value.push_back(std::move(element));
            }
            return true;
        } else if constexpr (detail::kIsStdArray<T>) {
            if (!in.is_array())
                return detail::FailKind(in, "an array", context);
            // Stops at the shorter of the two: 2 values read into an array of 3 leave the third as
            // it was, and surplus values are ignored.
            for (std::size_t i = 0; i < in.size() && i < value.size(); ++i) {
                JsonPathScope scope(context, i);
                // Reads into a copy, so a failed element leaves the array's own one unchanged when
                // the context repairs.
                typename T::value_type element = value[i];
                if (!ReadJsonValue(in[i], element, context)) {
                    if (!context.Repairs())
                        return false;
                    context.Repaired("using the default");
                    continue;
                }
                value[i] = std::move(element);
            }
            return true;
        } else if constexpr (detail::kIsLenientDictionary<T>) {
            if (!in.is_object())
                return detail::FailKind(in, "an object", context);
            // Replaces the whole dictionary, and bad entries neither fail the read nor reach the
            // context.
            value = ReadLenientDictionary<typename T::mapped_type>(in);
            return true;
        } else if constexpr (detail::kIsMap<T>) {
            if (!in.is_object())
                return detail::FailKind(in, "an object", context);
            value.clear();
            for (const auto& [key, element] : in.get_ref<const Json::object_t&>()) {
                typename T::key_type parsedKey{};
                if (!detail::ParseMapKey(key, parsedKey)) {
                    // An unknown key is skipped whether or not the context repairs, unlike a bad
                    // value, which fails the map unless it does.
                    context.Warn("unknown key \"" + key + "\" skipped");
                    continue;
                }
                typename T::mapped_type entry{};
                JsonPathScope scope(context, std::string_view(key));
                if (!ReadJsonValue(element, entry, context)) {
                    if (!context.Repairs())
                        return false;
                    context.Repaired("dropped");
                    continue;
                }
                // Different texts can give the same key, such as "7" and "07" for an integer; the
                // later entry then wins.
                value.insert_or_assign(std::move(parsedKey), std::move(entry));
            }
            return true;
        } else if constexpr (detail::NlohmannConvertible<T>) {
            // nlohmann reports a mismatch by throwing, and the other branches by returning false;
            // the exception is turned into a reason in the context here.
            try {
                in.get_to(value);
                return true;
            } catch (const std::exception& error) {
                return context.Fail(error.what());
            }
        } else {
            static_assert(detail::kAlwaysFalse<T>,
                          "no JSON form: declare PLATFORM_JSON_RECORD or PlatformJsonWrite/PlatformJsonRead");
        }
    }
}

// The entries of a JSON object whose values are of T's kind (text, integer in range, number, bool); an
// empty dictionary when `object` is no object.
template <class T>
JsonLenientDictionary<T> ReadLenientDictionary(const Json& object) {
    JsonLenientDictionary<T> result;
    if (!object.is_object())
        return result;
    for (const auto& [key, element] : object.get_ref<const Json::object_t&>()) {
        T entry{};
        // Entries that do not read are left out without a trace, so the result can be smaller than
        // the object.
        if (detail::ReadLenientEntry(element, entry))
            result.insert_or_assign(key, std::move(entry));
    }
    return result;
}

namespace detail {

// For nlohmann's own get<T>(), which reports failures by exception.
template <class T>
void ReadJsonOrThrow(const Json& in, T& value) {
    // The context starts fresh, so a path in the reason begins at this value and not at the root
    // of an enclosing document.
    JsonReadContext context;
    if (!ReadJsonValue(in, value, context))
        throw std::runtime_error(context.Error());
}

} // namespace detail

} // namespace platform
