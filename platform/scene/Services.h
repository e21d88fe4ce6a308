#pragma once

#include <cassert>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Per-engine singletons of the other layers (render, physics, UI...): a fresh Engine starts with none.
// Services are destroyed in the reverse order of their creation, after every scene object is gone.
class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;
    ~ServiceRegistry() { Clear(); }

    template <typename T>
    T* Get() const {
        for (const auto& entry : m_entries) {
            if (entry.Key == KeyOf<T>()) {
                return static_cast<T*>(entry.Instance.get());
            }
        }
        return nullptr;
    }
    // Replaces an existing service of the same type.
    template <typename T>
    T& Set(std::unique_ptr<T> service) {
        assert(service != nullptr && "ServiceRegistry::Set needs a service");
        T& result = *service;
        Remove<T>();
        m_entries.push_back(
            Entry{KeyOf<T>(), Owned(service.release(), [](void* p) { delete static_cast<T*>(p); })});
        return result;
    }
    template <typename T, typename... Args>
    T& Emplace(Args&&... args) {
        return Set(std::make_unique<T>(std::forward<Args>(args)...));
    }
    template <typename T>
    T& GetOrCreate() {
        if (T* existing = Get<T>()) {
            return *existing;
        }
        return Emplace<T>();
    }
    template <typename T>
    void Remove() {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->Key == KeyOf<T>()) {
                Owned instance = std::move(it->Instance);
                m_entries.erase(it);
                return;
            }
        }
    }
    void Clear() {
        while (!m_entries.empty()) {
            Owned instance = std::move(m_entries.back().Instance);
            m_entries.pop_back();
        }
    }

private:
    using Owned = std::unique_ptr<void, void (*)(void*)>;
    struct Entry {
        const void* Key;
        Owned Instance;
    };

    template <typename T>
    static const void* KeyOf() {
        static const char key = 0;
        return &key;
    }

    std::vector<Entry> m_entries;
};

} // namespace platform
