/*
 * Reads JSON text in one pass with a cursor, m_at, that moves toward m_end and never steps back to
 * try another reading. Parse hands the first character to Value, which picks the reader for it;
 * Object and Array call Value again for their children, one depth further in. A false from a
 * reader goes straight up to Parse, which answers nullopt and drops the half-built tree.
 * Containers gather their children in the list of their own depth and move them into the result
 * only once the closing bracket is found.
 */
#include "platform/storage/JsonTreeParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace platform::detail {

namespace {

// Up to this many keys are compared pair by pair, at most 16 * 15 / 2 = 120 comparisons and no
// allocation; longer lists are sorted instead.
constexpr std::size_t kPairwiseKeyCheck = 16;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The library keeps the first place and the last value of a key given twice; rare enough to leave to it.
bool HasRepeatedKey(const std::vector<std::pair<std::string, Json>>& entries, std::size_t first) {
    const std::size_t count = entries.size() - first;
    if (count <= kPairwiseKeyCheck) {
        for (std::size_t i = first; i < entries.size(); ++i) {
            for (std::size_t j = i + 1; j < entries.size(); ++j) {
                if (entries[i].first == entries[j].first)
                    return true;
            }
        }
        return false;
    }
    // The views point into the strings of entries, which must not change while this list is in
    // use.
    std::vector<std::string_view> keys;
    keys.reserve(count);
    for (std::size_t i = first; i < entries.size(); ++i)
        keys.emplace_back(entries[i].first);
    // Sorting puts equal keys side by side, so one pass over neighbours finds a repeat.
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

// The value of a JSON escape's letter, or 0 for \u and anything invalid.
char Unescaped(char letter) {
    // Zero can stand for "not handled" because none of the short escapes yields a NUL character.
    switch (letter) {
    case '"':
        return '"';
    case '\\':
        return '\\';
    case '/':
        return '/';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return 0;
    }
}

} // namespace

// One list per level up front: a nested container must not move the lists of those around it.
JsonTreeParser::JsonTreeParser(int maxDepth)
    : m_entries(static_cast<std::size_t>(std::max(maxDepth, 0))),
      m_elements(static_cast<std::size_t>(std::max(maxDepth, 0))), m_maxDepth(maxDepth) {}

std::optional<Json> JsonTreeParser::Parse(std::string_view text) {
    m_at = text.data();
    m_end = text.data() + text.size();
    Json result;
    SkipSpace();
    if (!Value(result, 0))
        return std::nullopt;
    SkipSpace();
    // Text left after the value, as in "1 2", refuses the whole input.
    if (m_at != m_end)
        return std::nullopt;
    return result;
}

void JsonTreeParser::SkipSpace() {
    while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
        ++m_at;
}

bool JsonTreeParser::Next(char c) {
    SkipSpace();
    if (m_at == m_end || *m_at != c)
        return false;
    ++m_at;
    return true;
}

// Callers skip white space first. depth counts the containers already open around this value: 0 at
// the top, 1 inside the outermost array or object.
bool JsonTreeParser::Value(Json& out, int depth) {
    if (m_at == m_end)
        return false;
    switch (*m_at) {
    case '{':
        return Object(out, depth + 1);
    case '[':
        return Array(out, depth + 1);
    case '"': {
        std::string text;
        if (!String(text))
            return false;
        out = std::move(text);
        return true;
    }
    case 't':
        // Set before the word is checked; a mismatch returns false and the tree is dropped, so the
        // early value is not seen.
        out = true;
        return Literal("true");
    case 'f':
        out = false;
        return Literal("false");
    case 'n':
        out = nullptr;
        return Literal("null");
    default:
        return Number(out);
    }
}

bool JsonTreeParser::Object(Json& out, int depth) {
    if (depth > m_maxDepth)
        return false;
    ++m_at;
    out = Json::object();
    SkipSpace();
    if (m_at != m_end && *m_at == '}') {
        ++m_at;
        return true;
    }
    // depth starts at 1 here, so index depth - 1 stays within the m_maxDepth lists. Children fill
    // the lists of deeper levels, which keeps this reference, and the entry being filled, in
    // place.
    std::vector<std::pair<std::string, Json>>& entries = m_entries[static_cast<std::size_t>(depth - 1)];
    // A parse that failed midway leaves its entries behind, so the list is emptied before use too.
    entries.clear();
    do {
        SkipSpace();
        std::pair<std::string, Json>& entry = entries.emplace_back();
        // After a comma a key must follow: in {"a":1,} the closing brace reaches String, which
        // refuses it.
        if (!String(entry.first) || !Next(':'))
            return false;
        SkipSpace();
        if (!Value(entry.second, depth))
            return false;
    } while (Next(','));
    // The Next that ended the loop has already skipped white space, so the brace must stand right
    // here.
    if (m_at == m_end || *m_at != '}' || HasRepeatedKey(entries, 0))
        return false;
    ++m_at;
    // Straight into the object's list: no key repeats, so the map's own search for one is not needed.
    auto& object = static_cast<Json::object_t::Container&>(out.get_ref<Json::object_t&>());
    object.reserve(entries.size());
    for (auto& [key, value] : entries)
        object.emplace_back(std::move(key), std::move(value));
    // Clearing keeps the capacity for the next object at this depth.
    entries.clear();
    return true;
}

bool JsonTreeParser::Array(Json& out, int depth) {
    if (depth > m_maxDepth)
        return false;
    ++m_at;
    out = Json::array();
    SkipSpace();
    if (m_at != m_end && *m_at == ']') {
        ++m_at;
        return true;
    }
    std::vector<Json>& elements = m_elements[static_cast<std::size_t>(depth - 1)];
    elements.clear();
    do {
        SkipSpace();
        // The reference from emplace_back stays valid while the child is read, since nested arrays
        // grow other lists. In [1,] the bracket reaches Number, which finds no digit and refuses
        // it.
        if (!Value(elements.emplace_back(), depth))
            return false;
    } while (Next(','));
    if (m_at == m_end || *m_at != ']')
        return false;
    ++m_at;
    auto& array = out.get_ref<Json::array_t&>();
    array.reserve(elements.size());
    std::move(elements.begin(), elements.end(), std::back_inserter(array));
    elements.clear();
    return true;
}

bool JsonTreeParser::String(std::string& out) {
    if (m_at == m_end || *m_at != '"')
        return false;
    ++m_at;
    // Plain characters are copied in runs: for a\nb the run "a" is appended, then the line feed,
    // and the next run starts at b.
    const char* run = m_at;
    while (m_at != m_end) {
        // As unsigned, bytes beyond ASCII compare as 128 to 255 whether or not char is signed.
        const auto byte = static_cast<unsigned char>(*m_at);
        if (byte == '"') {
            out.append(run, m_at);
            ++m_at;
            return true;
        }
        if (byte < 0x20 || byte >= 0x80)
            return false;
        if (byte != '\\') {
            ++m_at;
            continue;
        }
        out.append(run, m_at);
        if (++m_at == m_end)
            return false;
        const char value = Unescaped(*m_at);
        if (value == 0)
            return false;
        out.push_back(value);
        run = ++m_at;
    }
    return false;
}

bool JsonTreeParser::Literal(std::string_view word) {
    // The length is compared first so that the view cannot reach past m_end.
    if (static_cast<std::size_t>(m_end - m_at) < word.size() || std::string_view(m_at, word.size()) != word)
        return false;
    m_at += word.size();
    return true;
}

// The grammar's number; integers as the library keeps them (unsigned when not negative), and a number
// that does not fit its kind left to the library.
bool JsonTreeParser::Number(Json& out) {
    const char* start = m_at;
    const char* at = m_at;
    const bool negative = at != m_end && *at == '-';
    if (negative)
        ++at;
    if (at == m_end || !IsDigit(*at))
        return false;
    // A leading zero stands alone: 012 ends after the 0, and the caller then fails on the 1.
    if (*at == '0')
        ++at;
    else
        while (at != m_end && IsDigit(*at))
            ++at;
    bool integral = true;
    if (at != m_end && *at == '.') {
        integral = false;
        if (++at == m_end || !IsDigit(*at))
            return false;
        while (at != m_end && IsDigit(*at))
            ++at;
    }
    if (at != m_end && (*at == 'e' || *at == 'E')) {
        integral = false;
        if (++at != m_end && (*at == '+' || *at == '-'))
            ++at;
        if (at == m_end || !IsDigit(*at))
            return false;
        while (at != m_end && IsDigit(*at))
            ++at;
    }
    // The scan comes before from_chars because that accepts forms JSON does not, such as inf or a
    // bare "1.".
    m_at = at;
    if (integral && negative) {
        std::int64_t value = 0;
        if (std::from_chars(start, at, value).ec != std::errc())
            return false;
        out = value;
        return true;
    }
    // The limit here is 18446744073709551615; one more gives an out-of-range error and false.
    if (integral) {
        std::uint64_t value = 0;
        if (std::from_chars(start, at, value).ec != std::errc())
            return false;
        out = value;
        return true;
    }
    double value = 0.0;
    if (std::from_chars(start, at, value).ec != std::errc() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

} // namespace platform::detail
