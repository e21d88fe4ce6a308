#pragma once

#include "platform/storage/JsonCodec.h"
#include "platform/storage/JsonText.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

// JSON text written straight from a value, without building the JSON tree first: the same text as
// DumpJson(ToJson(value), pretty), byte for byte, in a fraction of the time and memory.
namespace platform {

namespace detail {

// Text in nlohmann's layout: a 4-space indent when pretty, "key": value, empty containers as {} and [].
class JsonTextSink {
public:
    JsonTextSink(std::string& out, bool pretty);
    ~JsonTextSink();
    JsonTextSink(const JsonTextSink&) = delete;
    JsonTextSink& operator=(const JsonTextSink&) = delete;

    // Open containers; a container opened at kMaxJsonDepth or deeper must be written as null instead.
    int Depth() const { return m_depth; }
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // Before each element of an array.
    void NextElement();
    void Key(std::string_view key);
    // A record's field name: an identifier, written without the escaping check.
    void FieldKey(std::string_view key);

    void Null() { m_out.append("null"); }
    void Bool(bool value) { m_out.append(value ? "true" : "false"); }
    void Integer(std::int64_t value);
    void Unsigned(std::uint64_t value);
    void Double(double value);
    void String(std::string_view text);
    // A JSON value placed at the current depth (its parts beyond kMaxJsonDepth written as null).
    void Value(const Json& value);
    // Logs once that parts nested too deep were written as null.
    void NoteTooDeep();

private:
    void Open(char bracket);
    void Close(char bracket);
    // Marks the open container as holding an item; whether it is its first.
    bool MarkItem();
    static std::size_t IndentWidth(int depth);
    void DumpWithLibrary(const Json& value);

    struct Library;
    std::string& m_out;
    // ",\n" and the deepest indent.
    const char* m_breaks;
    bool m_pretty;
    int m_depth = 0;
    // Bit d: the container open at depth d has an item already.
    std::uint64_t m_hasItems[(kMaxJsonDepth + 63) / 64 + 1] = {};
    bool m_tooDeepNoted = false;
    std::unique_ptr<Library> m_library;
};

template <class T>
void StreamJsonValue(JsonTextSink& sink, const T& value);

class JsonFieldStreamer {
public:
    explicit JsonFieldStreamer(JsonTextSink& sink) : m_sink(sink) {}

    template <class F>
    void operator()(std::string_view key, const F& field) {
        if constexpr (kIsOptional<F>) {
            if (!field.has_value())
                return;
        }
        m_sink.FieldKey(key);
        StreamJsonValue(m_sink, field);
    }

private:
    JsonTextSink& m_sink;
};

template <class T>
inline constexpr bool kIsCharacter =
    std::is_same_v<T, char> || std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char> ||
    std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
    std::is_same_v<T, char32_t>;

template <class T>
void StreamArithmetic(JsonTextSink& sink, T value) {
    if constexpr (std::is_integral_v<T> && !kIsCharacter<T> && std::is_signed_v<T>)
        sink.Integer(value);
    else if constexpr (std::is_integral_v<T> && !kIsCharacter<T>)
        sink.Unsigned(value);
    else
        sink.Value(Json(value));
}

template <class T>
bool StreamedAsNullForDepth(JsonTextSink& sink) {
    if (sink.Depth() < kMaxJsonDepth)
        return false;
    sink.NoteTooDeep();
    sink.Null();
    return true;
}

template <class T>
void StreamJsonValue(JsonTextSink& sink, const T& value) {
    if constexpr (JsonCustomWrite<T>) {
        Json json;
        PlatformJsonWrite(json, value);
        sink.Value(json);
    } else if constexpr (JsonRecord<T>) {
        if (StreamedAsNullForDepth<T>(sink))
            return;
        sink.BeginObject();
        JsonFieldStreamer streamer(sink);
        PlatformJsonFields(streamer, value);
        sink.EndObject();
    } else if constexpr (std::is_same_v<T, Json>) {
        sink.Value(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        sink.Bool(value);
    } else if constexpr (std::is_same_v<T, float>) {
        sink.Double(ShortestFloatAsDouble(static_cast<float>(
            FiniteForWriting(value, static_cast<double>(std::numeric_limits<float>::max())))));
    } else if constexpr (std::is_floating_point_v<T>) {
        sink.Double(FiniteForWriting(static_cast<double>(value), std::numeric_limits<double>::max()));
    } else if constexpr (std::is_arithmetic_v<T>) {
        StreamArithmetic(sink, value);
    } else if constexpr (std::is_enum_v<T>) {
        StreamArithmetic(sink, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (IsEnumText<T>) {
        const std::string_view name = EnumName(value.Value);
        if (name.empty())
            StreamArithmetic(sink, static_cast<std::underlying_type_t<typename T::EnumType>>(value.Value));
        else
            sink.String(name);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        sink.String(std::string_view(value));
    } else if constexpr (kIsOptional<T>) {
        if (value.has_value())
            StreamJsonValue(sink, *value);
        else
            sink.Null();
    } else if constexpr (kIsVector<T> || kIsStdArray<T>) {
        if (StreamedAsNullForDepth<T>(sink))
            return;
        sink.BeginArray();
        for (const auto& element : value) {
            sink.NextElement();
            StreamJsonValue(sink, element);
        }
        sink.EndArray();
    } else if constexpr (kIsLenientDictionary<T> || kIsMap<T>) {
        if (StreamedAsNullForDepth<T>(sink))
            return;
        sink.BeginObject();
        for (const auto& [key, element] : value) {
            sink.Key(MapKeyText(key));
            StreamJsonValue(sink, element);
        }
        sink.EndObject();
    } else if constexpr (NlohmannConvertible<T>) {
        sink.Value(Json(value));
    } else {
        static_assert(kAlwaysFalse<T>,
                      "no JSON form: declare PLATFORM_JSON_RECORD or PlatformJsonWrite/PlatformJsonRead");
    }
}

} // namespace detail

// The text of DumpJson(ToJson(value), pretty), written without the intermediate JSON tree.
template <class T>
std::string StreamJsonText(const T& value, bool pretty = true) {
    // Texts of one type are about as long each time (a city saved again): growing the text step by step
    // would copy it and fault in fresh pages at every step.
    static thread_local std::size_t lastSize = 0;
    std::string text;
    text.reserve(lastSize + lastSize / 8);
    {
        detail::JsonTextSink sink(text, pretty);
        detail::StreamJsonValue(sink, value);
    }
    lastSize = text.size();
    return text;
}

} // namespace platform
