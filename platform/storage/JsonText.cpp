#include "platform/storage/JsonText.h"

namespace platform {

std::string_view SkipByteOrderMark(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    return text;
}

std::optional<Json> ParseJson(std::string_view text, std::string* reason) {
    text = SkipByteOrderMark(text);
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& error) {
        if (reason != nullptr)
            *reason =
                text.find_first_not_of(" \t\r\n") == std::string_view::npos ? "empty text" : error.what();
        return std::nullopt;
    }
}

std::optional<Json> ParseJsonObject(std::string_view text, std::string* reason) {
    std::optional<Json> json = ParseJson(text, reason);
    if (json && !json->is_object()) {
        if (reason != nullptr)
            *reason = "not a JSON object: " + std::string(detail::JsonKindName(*json));
        return std::nullopt;
    }
    return json;
}

std::string DumpJson(const Json& json, bool pretty) {
    return json.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

} // namespace platform
