#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// State of one conversion from JSON: the path being read (for messages) and the first failure.
class JsonReadContext {
public:
    bool Failed() const { return m_failed; }
    // The first failure, prefixed with the path where it happened ("Map.Entities[3].Type: expected ...").
    const std::string& Error() const { return m_error; }

    // Records a failure (only the first one is kept) and returns false so readers can `return ctx.Fail(..)`.
    bool Fail(std::string_view reason);
    // Logs a warning about the value being read, with its path.
    void Warn(std::string_view message) const;

    // From now on a value that does not read is put right where it sits instead of failing the whole
    // conversion: the record, list or dictionary nearest to it keeps a field as it was, drops a record from a
    // list or an entry from a dictionary, and sets a plain value in a list to its default, each with one
    // warning "<label> <path>: <reason>: <what was done>".
    void RepairWithWarnings(std::string label);
    bool Repairs() const { return m_repairs; }
    // The failure just recorded was put right as `outcome` says: it is logged and cleared.
    void Repaired(std::string_view outcome);

    void PushKey(std::string_view key) { m_path.push_back({key, 0, false}); }
    void PushIndex(std::size_t index) { m_path.push_back({{}, index, true}); }
    void Pop() { m_path.pop_back(); }
    std::string Path() const;

private:
    struct Segment {
        std::string_view Key;
        std::size_t Index;
        bool IsIndex;
    };

    std::vector<Segment> m_path;
    std::string m_error;
    std::string m_repairLabel;
    bool m_failed = false;
    bool m_repairs = false;
};

// Keeps a path segment pushed for the lifetime of the scope. Keys must outlive the scope.
class JsonPathScope {
public:
    JsonPathScope(JsonReadContext& context, std::string_view key) : m_context(context) {
        context.PushKey(key);
    }
    JsonPathScope(JsonReadContext& context, std::size_t index) : m_context(context) {
        context.PushIndex(index);
    }
    ~JsonPathScope() { m_context.Pop(); }
    JsonPathScope(const JsonPathScope&) = delete;
    JsonPathScope& operator=(const JsonPathScope&) = delete;

private:
    JsonReadContext& m_context;
};

} // namespace platform
