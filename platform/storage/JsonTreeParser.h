#pragma once

#include "platform/storage/JsonCodec.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::detail {

// Builds the same JSON tree as the library's parser, several times faster, for the text the game writes:
// ASCII strings with the short escapes, numbers, literals, no key twice in an object, nesting within
// `maxDepth`. Anything else (a \u escape, a byte beyond ASCII, an error of any kind) answers nullopt, and
// the caller hands the text to the library, which parses it or says exactly what is wrong.
class JsonTreeParser {
public:
    explicit JsonTreeParser(int maxDepth);

    std::optional<Json> Parse(std::string_view text);

private:
    // Each leaves the position after what it read; false when the text falls outside what is handled.
    bool Value(Json& out, int depth);
    bool Object(Json& out, int depth);
    bool Array(Json& out, int depth);
    bool String(std::string& out);
    bool Number(Json& out);
    bool Literal(std::string_view word);
    void SkipSpace();
    bool Next(char c);

    // Entries of the containers being read, one list per depth, kept between containers so that each
    // container is built at its final size.
    std::vector<std::vector<std::pair<std::string, Json>>> m_entries;
    std::vector<std::vector<Json>> m_elements;
    const char* m_at = nullptr;
    const char* m_end = nullptr;
    int m_maxDepth;
};

} // namespace platform::detail
