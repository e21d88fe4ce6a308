#pragma once

#include "platform/storage/Status.h"

#include <string>
#include <string_view>

namespace platform {

// Small key-value settings that last across runs. Ints, floats and strings are distinct types: reading a
// key as another type than it was stored with gives the default.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes pending changes to storage.
    virtual Status Save() = 0;
};

} // namespace platform
