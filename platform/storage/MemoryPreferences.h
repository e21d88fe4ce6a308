#pragma once

#include "platform/storage/PreferencesStore.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// Preferences held in memory only: the default store, and the base of the file store.
class MemoryPreferences : public PreferencesStore {
public:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    Status Save() override { return Status::Ok(); }

    const Values& All() const { return m_values; }

protected:
    // True after a change that Save has not written yet.
    bool IsDirty() const { return m_dirty; }
    void MarkClean() { m_dirty = false; }
    void ReplaceAll(Values values);

private:
    void Set(std::string_view key, Value value);

    Values m_values;
    bool m_dirty = false;
};

} // namespace platform
