/*
 * Hands out property ids from one process-wide table: ToId adds a name on first use and returns
 * the same number from then on, and NameOf leads back from number to name. Both hold the
 * registry's mutex while they touch the table.
 */
#include "platform/render/PropertyId.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

struct Registry {
    std::mutex Mutex;
    // A deque keeps the strings in place, so the map's views and NameOf's results stay valid.
    std::deque<std::string> Names;
    std::unordered_map<std::string_view, int> Ids;
};

Registry& Names() {
    // Allocated once and not deleted, so lookups still work while other statics are being
    // destroyed.
    static Registry* registry = new Registry();
    return *registry;
}

} // namespace

int PropertyId::ToId(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    Registry& registry = Names();
    std::lock_guard lock(registry.Mutex);
    if (auto it = registry.Ids.find(name); it != registry.Ids.end()) {
        return it->second;
    }
    registry.Names.emplace_back(name);
    // The size after the append is the id: the first name gets 1, and NameOf reads it back at
    // index 0.
    const int id = static_cast<int>(registry.Names.size());
    registry.Ids.emplace(registry.Names.back(), id);
    return id;
}

std::string_view PropertyId::NameOf(int id) {
    Registry& registry = Names();
    std::lock_guard lock(registry.Mutex);
    if (id <= 0 || static_cast<size_t>(id) > registry.Names.size()) {
        return {};
    }
    return registry.Names[static_cast<size_t>(id) - 1];
}

} // namespace platform
