#include "platform/storage/JsonTextWriter.h"

#include "platform/scene/Log.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>

namespace platform::detail {

// nlohmann's own serializer, for what must match its output exactly and is rare in saves: strings that
// need escaping or UTF-8 repair, and values converted to a JSON tree first.
struct JsonTextSink::Library {
    explicit Library(std::string& out)
        : Serializer(nlohmann::detail::output_adapter<char, std::string>(out), ' ',
                     Json::error_handler_t::replace) {}
    nlohmann::detail::serializer<Json> Serializer;
};

namespace {

constexpr int kIndentStep = 4;

// Printable ASCII other than the quote and the backslash is written as it is.
// ",\n" and the deepest indent: every separator of pretty text is a piece of it.
const std::string& LineBreaks() {
    static const std::string breaks =
        ",\n" + std::string(static_cast<std::size_t>(kMaxJsonDepth * kIndentStep), ' ');
    return breaks;
}

bool NeedsEscaping(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\';
    });
}

} // namespace

JsonTextSink::JsonTextSink(std::string& out, bool pretty)
    : m_out(out), m_breaks(LineBreaks().data()), m_pretty(pretty) {}

JsonTextSink::~JsonTextSink() = default;

void JsonTextSink::Open(char bracket) {
    m_out.push_back(bracket);
    ++m_depth;
    m_hasItems[m_depth / 64] &= ~(std::uint64_t{1} << (m_depth % 64));
}

void JsonTextSink::Close(char bracket) {
    const bool hasItems = (m_hasItems[m_depth / 64] >> (m_depth % 64)) & 1U;
    --m_depth;
    if (hasItems && m_pretty) {
        m_out.append(m_breaks + 1, 1 + IndentWidth(m_depth));
    }
    m_out.push_back(bracket);
}

bool JsonTextSink::MarkItem() {
    std::uint64_t& word = m_hasItems[m_depth / 64];
    const std::uint64_t bit = std::uint64_t{1} << (m_depth % 64);
    const bool first = (word & bit) == 0;
    word |= bit;
    return first;
}

// The comma (after the first item), the line break and the indent in one piece.
void JsonTextSink::NextElement() {
    const bool first = MarkItem();
    if (!m_pretty) {
        if (!first)
            m_out.push_back(',');
        return;
    }
    const std::size_t comma = first ? 0 : 1;
    m_out.append(m_breaks + 1 - comma, comma + 1 + IndentWidth(m_depth));
}

void JsonTextSink::Key(std::string_view key) {
    NextElement();
    if (NeedsEscaping(key)) {
        String(key);
        m_out.append(m_pretty ? ": " : ":");
        return;
    }
    m_out.push_back('"');
    m_out.append(key);
    m_out.append(m_pretty ? "\": " : "\":", m_pretty ? 3 : 2);
}

// Written most of all (a city holds thousands of records): the separator, the name and its colon are
// put in place with one resize instead of half a dozen appends.
void JsonTextSink::FieldKey(std::string_view key) {
    assert(!NeedsEscaping(key) && "a field name is an identifier");
    const bool first = MarkItem();
    const std::size_t comma = first ? 0 : 1;
    const std::size_t separator = m_pretty ? comma + 1 + IndentWidth(m_depth) : comma;
    const std::size_t at = m_out.size();
    m_out.resize(at + separator + 1 + key.size() + (m_pretty ? 3 : 2));
    char* out = m_out.data() + at;
    std::memcpy(out, m_breaks + 1 - comma, separator);
    out += separator;
    *out++ = '"';
    std::memcpy(out, key.data(), key.size());
    out += key.size();
    // Fixed sizes, so the copies are plain stores.
    if (m_pretty)
        std::memcpy(out, "\": ", 3);
    else
        std::memcpy(out, "\":", 2);
}

std::size_t JsonTextSink::IndentWidth(int depth) {
    return static_cast<std::size_t>(std::min(depth, kMaxJsonDepth) * kIndentStep);
}

void JsonTextSink::Integer(std::int64_t value) {
    char buffer[24];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    m_out.append(buffer, static_cast<std::size_t>(end - buffer));
}

void JsonTextSink::Unsigned(std::uint64_t value) {
    char buffer[24];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    m_out.append(buffer, static_cast<std::size_t>(end - buffer));
}

void JsonTextSink::Double(double value) {
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    // The shortest round-trip form in the library's notation (1.0, 1e+20), as its dump writes it.
    char buffer[64];
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, static_cast<std::size_t>(end - buffer));
}

void JsonTextSink::String(std::string_view text) {
    if (NeedsEscaping(text)) {
        DumpWithLibrary(Json(text));
        return;
    }
    m_out.push_back('"');
    m_out.append(text);
    m_out.push_back('"');
}

void JsonTextSink::Value(const Json& value) {
    const int levels = kMaxJsonDepth - m_depth;
    if (value.is_structured() && NestsDeeperThan(value, levels)) {
        NoteTooDeep();
        DumpWithLibrary(CopyWithinDepth(value, std::max(levels, 0)));
        return;
    }
    DumpWithLibrary(value);
}

void JsonTextSink::NoteTooDeep() {
    if (m_tooDeepNoted)
        return;
    m_tooDeepNoted = true;
    Log::Error("JSON value nested deeper than " + std::to_string(kMaxJsonDepth) +
               " levels: its deeper parts are written as null");
}

void JsonTextSink::DumpWithLibrary(const Json& value) {
    if (!m_library)
        m_library = std::make_unique<Library>(m_out);
    m_library->Serializer.dump(value, m_pretty, false, m_pretty ? kIndentStep : 0,
                               static_cast<unsigned int>(m_pretty ? m_depth * kIndentStep : 0));
}

} // namespace platform::detail
