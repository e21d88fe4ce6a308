#pragma once

#include "platform/storage/PreferencesStore.h"

#include <string>
#include <string_view>

namespace platform {

// Static access to the current preferences store. Until a store is set (the app sets a FilePreferences),
// a built-in memory store serves, so tests never touch the disk. Main thread only.
class PlayerPrefs {
public:
    // nullptr restores the built-in memory store. The caller keeps ownership.
    static void SetStore(PreferencesStore* store);
    static PreferencesStore& Store();

    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static Status Save() { return Store().Save(); }
};

} // namespace platform
