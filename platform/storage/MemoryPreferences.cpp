/*
 * Keeps preferences in a sorted map from key to an int, float or string. The typed setters meet in
 * Set, which raises the dirty flag only for a real change, and the typed getters meet in Find.
 * ReplaceAll swaps in a whole set of values and counts it as already saved.
 */
#include "platform/storage/MemoryPreferences.h"

namespace platform {

namespace {

// Null both for a missing key and for a value of another type, so the getters fall back to the
// default in either case.
template <typename T>
const T* Find(const MemoryPreferences::Values& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

} // namespace

bool MemoryPreferences::HasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(m_values, key);
    return value != nullptr ? *value : defaultValue;
}

void MemoryPreferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(m_values, key);
    return value != nullptr ? *value : defaultValue;
}

void MemoryPreferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(m_values, key);
    return value != nullptr ? *value : std::string(defaultValue);
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void MemoryPreferences::DeleteKey(std::string_view key) {
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        return;
    }
    m_values.erase(it);
    m_dirty = true;
}

void MemoryPreferences::DeleteAll() {
    // Clearing an empty store changes nothing, but a change still pending from before keeps the
    // flag up.
    m_dirty = m_dirty || !m_values.empty();
    m_values.clear();
}

void MemoryPreferences::ReplaceAll(Values values) {
    m_values = std::move(values);
    m_dirty = false;
}

void MemoryPreferences::Set(std::string_view key, Value value) {
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        // Variants of different types compare unequal, so storing 1.0f over the int 1 replaces it
        // and marks the store dirty.
        m_values.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    m_dirty = true;
}

} // namespace platform
