#pragma once

#include "core/EntityType.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// The parameters of one analytics event, by name, in the order they were first set. An enumeration value
// is kept as itself; each service converts it to the form it transmits.
class AnalyticsEventData {
public:
    using Value = std::variant<int, float, bool, std::string, EntityType>;
    using Entry = std::pair<std::string, Value>;

    AnalyticsEventData() = default;
    explicit AnalyticsEventData(std::size_t capacity) { m_entries.reserve(capacity); }

    // A name already present keeps its place and takes the new value. One overload per kind, so a text
    // literal never turns into a boolean and a literal 0 never into a text.
    void Set(std::string_view name, int value) { Assign(name, value); }
    void Set(std::string_view name, float value) { Assign(name, value); }
    void Set(std::string_view name, bool value) { Assign(name, value); }
    void Set(std::string_view name, EntityType value) { Assign(name, value); }
    void Set(std::string_view name, std::string_view text) { Assign(name, std::string(text)); }
    void Set(std::string_view name, const char* text) { Assign(name, std::string(text)); }
    void Set(std::string_view name, std::string text) { Assign(name, std::move(text)); }
    void Set(std::string_view name, const Value& value) { Assign(name, value); }

    const Value* Find(std::string_view name) const {
        for (const Entry& entry : m_entries) {
            if (entry.first == name) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }

    std::size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    const std::vector<Entry>& Entries() const { return m_entries; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    friend bool operator==(const AnalyticsEventData&, const AnalyticsEventData&) = default;

private:
    void Assign(std::string_view name, Value value) {
        for (Entry& entry : m_entries) {
            if (entry.first == name) {
                entry.second = std::move(value);
                return;
            }
        }
        m_entries.emplace_back(std::string(name), std::move(value));
    }

    std::vector<Entry> m_entries;
};
