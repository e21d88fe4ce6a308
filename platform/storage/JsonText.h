#pragma once

#include "platform/storage/JsonCodec.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// JSON text in and out. Nothing here throws: failures come back as std::nullopt with the reason.
namespace platform {

// The deepest nesting of arrays and objects read or written. Far beyond any file the game writes, and low
// enough that copying, writing and converting a value (all recursive) never runs out of stack.
inline constexpr int kMaxJsonDepth = 256;

namespace detail {

// Whether a container of `json` lies `limit` levels deep or deeper (the root is level 0).
bool NestsDeeperThan(const Json& json, int limit);
// A copy with the containers `levels` deep or deeper replaced by null.
Json CopyWithinDepth(const Json& value, int levels);

} // namespace detail

// The text without a leading UTF-8 byte-order mark.
std::string_view SkipByteOrderMark(std::string_view text);

// Parses any JSON value (a leading byte-order mark is skipped). Text nested deeper than kMaxJsonDepth is
// refused before it is parsed.
std::optional<Json> ParseJson(std::string_view text, std::string* reason = nullptr);
// Parses text that must hold a JSON object.
std::optional<Json> ParseJsonObject(std::string_view text, std::string* reason = nullptr);

// Pretty-printed with a 4-space indent, or on one line; invalid UTF-8 in strings becomes U+FFFD. Parts
// nested deeper than kMaxJsonDepth are written as null (with an error logged), so whatever is written can
// be read back.
std::string DumpJson(const Json& json, bool pretty = true);

template <class T>
Json ToJson(const T& value) {
    Json json;
    WriteJsonValue(json, value);
    return json;
}

template <class T>
std::string ToJsonText(const T& value, bool pretty = true) {
    return DumpJson(ToJson(value), pretty);
}

// Reads into an existing value, so fields missing from the JSON keep what the value holds. A record
// needs a JSON object.
template <class T>
bool ReadJson(const Json& json, T& value, std::string* reason, JsonReadContext& context) {
    if constexpr (detail::JsonRecord<T>) {
        if (!json.is_object()) {
            if (reason != nullptr)
                *reason = "not a JSON object: " + std::string(detail::JsonKindName(json));
            return false;
        }
    }
    bool ok = false;
    try {
        ok = ReadJsonValue(json, value, context);
    } catch (const std::exception& error) {
        ok = context.Fail(error.what());
    }
    if (!ok && reason != nullptr)
        *reason = context.Error();
    return ok;
}

template <class T>
bool ReadJson(const Json& json, T& value, std::string* reason = nullptr) {
    JsonReadContext context;
    return ReadJson(json, value, reason, context);
}

template <class T>
std::optional<T> FromJson(const Json& json, std::string* reason = nullptr) {
    T value{};
    if (!ReadJson(json, value, reason))
        return std::nullopt;
    return value;
}

// For data a player keeps, where one damaged value must not cost the rest: every field, element or entry
// that does not read is put right with a warning beginning with `label` (a field or a plain value in a list
// takes its default, a record in a list or a dictionary entry is dropped). Only a record given something
// other than an object yields nothing.
template <class T>
std::optional<T> FromJsonRepairing(const Json& json, std::string label, std::string* reason = nullptr) {
    JsonReadContext context;
    context.RepairWithWarnings(std::move(label));
    T value{};
    if (!ReadJson(json, value, reason, context))
        return std::nullopt;
    return value;
}

template <class T>
std::optional<T> FromJsonText(std::string_view text, std::string* reason = nullptr) {
    std::optional<Json> json = ParseJson(text, reason);
    if (!json)
        return std::nullopt;
    return FromJson<T>(*json, reason);
}

} // namespace platform
