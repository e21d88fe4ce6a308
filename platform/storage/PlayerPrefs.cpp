/*
 * Picks the store behind the static preference calls: the one last set, or a built-in memory store
 * that is made on first use and keeps its values while another serves.
 */
#include "platform/storage/PlayerPrefs.h"

#include "platform/storage/MemoryPreferences.h"

namespace platform {

namespace {

MemoryPreferences& BuiltInStore() {
    static MemoryPreferences store;
    return store;
}

PreferencesStore*& CurrentStore() {
    static PreferencesStore* store = nullptr;
    return store;
}

} // namespace

void PlayerPrefs::SetStore(PreferencesStore* store) {
    CurrentStore() = store;
}

PreferencesStore& PlayerPrefs::Store() {
    PreferencesStore* store = CurrentStore();
    return store != nullptr ? *store : BuiltInStore();
}

} // namespace platform
