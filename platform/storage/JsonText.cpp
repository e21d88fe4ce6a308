/*
 * Converts between text and Json trees while holding both directions to kMaxJsonDepth levels.
 * Parsing tries JsonTreeParser first; when that yields nothing, the text is scanned for excess
 * nesting and then given to nlohmann's parser, which supplies either a value or the error message.
 * Writing measures the tree first and dumps a trimmed copy if it is too deep.
 */
#include "platform/storage/JsonText.h"

#include "platform/scene/Log.h"
#include "platform/storage/JsonTreeParser.h"

#include <utility>
#include <vector>

namespace platform {

namespace {

// The offset of the first bracket that opens a level beyond `limit`, or npos. Brackets in strings are
// skipped; for valid JSON the count is exact, and invalid text is refused by the parser anyway.
std::size_t FindNestingBeyond(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string, which would make later brackets inside it count.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 2, "[[[" returns 2, the offset of the third bracket.
            if (++depth > limit)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

} // namespace

namespace detail {

// Without recursion: the value may be nested arbitrarily deep.
bool NestsDeeperThan(const Json& json, int limit) {
    std::vector<std::pair<const Json*, int>> pending{{&json, 0}};
    while (!pending.empty()) {
        // The pair is copied out because pop_back destroys the element.
        const auto [value, depth] = pending.back();
        pending.pop_back();
        // The root is at depth 0, so limit 256 accepts 256 nested containers and reports the
        // 257th, the same boundary as FindNestingBeyond. A limit of 0 or less reports any value,
        // even a scalar, so callers check is_structured first.
        if (depth >= limit)
            return true;
        for (const Json& child : *value) {
            if (child.is_structured())
                pending.emplace_back(&child, depth + 1);
        }
    }
    return false;
}

// Recursion bounded by `levels`: containers below that depth become null.
Json CopyWithinDepth(const Json& value, int levels) {
    if (!value.is_structured())
        return value;
    // With levels 1, [1,[2]] becomes [1,null]: scalars were already returned above, so only
    // containers are cut.
    if (levels == 0)
        return nullptr;
    if (value.is_array()) {
        Json copy = Json::array();
        for (const Json& element : value)
            copy.push_back(CopyWithinDepth(element, levels - 1));
        return copy;
    }
    Json copy = Json::object();
    for (const auto& [key, element] : value.get_ref<const Json::object_t&>())
        copy.emplace(key, CopyWithinDepth(element, levels - 1));
    return copy;
}

} // namespace detail

std::string_view SkipByteOrderMark(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    return text;
}

std::optional<Json> ParseJson(std::string_view text, std::string* reason) {
    text = SkipByteOrderMark(text);
    if (std::optional<Json> json = detail::JsonTreeParser(kMaxJsonDepth).Parse(text))
        return json;
    // The reported byte offset counts from after a skipped byte-order mark.
    if (const std::size_t deep = FindNestingBeyond(text, kMaxJsonDepth); deep != std::string_view::npos) {
        if (reason != nullptr)
            *reason = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " +
                      std::to_string(deep);
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& error) {
        // Blank text gets a short reason instead of the library's syntax error.
        if (reason != nullptr)
            *reason =
                text.find_first_not_of(" \t\r\n") == std::string_view::npos ? "empty text" : error.what();
        return std::nullopt;
    }
}

std::optional<Json> ParseJsonObject(std::string_view text, std::string* reason) {
    std::optional<Json> json = ParseJson(text, reason);
    // If parsing failed, ParseJson has already filled in the reason.
    if (json && !json->is_object()) {
        if (reason != nullptr)
            *reason = "not a JSON object: " + std::string(detail::JsonKindName(*json));
        return std::nullopt;
    }
    return json;
}

std::string DumpJson(const Json& json, bool pretty) {
    const int indent = pretty ? 4 : -1;
    if (json.is_structured() && detail::NestsDeeperThan(json, kMaxJsonDepth)) {
        Log::Error("JSON value nested deeper than " + std::to_string(kMaxJsonDepth) +
                   " levels: its deeper parts are written as null");
        // Trimming comes first because dump recurses once per level. The replace handler matters
        // too: nlohmann's default one throws on invalid UTF-8.
        return detail::CopyWithinDepth(json, kMaxJsonDepth)
            .dump(indent, ' ', false, Json::error_handler_t::replace);
    }
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

} // namespace platform
