#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// 0 never names a subscription, so a default token is "not subscribed".
using EventToken = std::uint64_t;

namespace detail {

// Lets an EventSubscription reach its event without knowing the argument types, and outlive it safely.
class EventSlots {
public:
    virtual ~EventSlots() = default;
    virtual bool Unsubscribe(EventToken token) = 0;
};

} // namespace detail

// A typed multicast event. Handlers run in the order they were added. A handler may subscribe or
// unsubscribe (itself or others) while the event is being raised: removed handlers do not run afterwards,
// handlers added during a raise first run in the next raise.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : m_slots(std::make_shared<Slots>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    EventToken Subscribe(Handler handler) { return m_slots->Add(std::move(handler)); }
    // False when the token is unknown or already removed.
    bool Unsubscribe(EventToken token) { return m_slots->Unsubscribe(token); }
    void Raise(Args... args) { m_slots->Raise(args...); }
    std::size_t Count() const { return m_slots->Count(); }
    void Clear() { m_slots->Clear(); }

private:
    friend class EventSubscription;

    struct Entry {
        EventToken Token = 0;
        Handler Callback;
        bool Removed = false;
    };

    class Slots final : public detail::EventSlots {
    public:
        EventToken Add(Handler handler) {
            auto entry = std::make_shared<Entry>();
            entry->Token = ++m_lastToken;
            entry->Callback = std::move(handler);
            m_entries.push_back(std::move(entry));
            return m_lastToken;
        }

        bool Unsubscribe(EventToken token) override {
            for (auto& entry : m_entries) {
                if (entry->Token == token && !entry->Removed) {
                    entry->Removed = true;
                    Compact();
                    return true;
                }
            }
            return false;
        }

        void Raise(Args&... args) {
            // Handlers added during this raise sit past `count`; entries are held by shared_ptr so a
            // handler that subscribes (and grows the vector) keeps its own callable alive while it runs.
            const std::size_t count = m_entries.size();
            ++m_raiseDepth;
            for (std::size_t i = 0; i < count; ++i) {
                std::shared_ptr<Entry> entry = m_entries[i];
                if (!entry->Removed && entry->Callback) {
                    entry->Callback(args...);
                }
            }
            --m_raiseDepth;
            Compact();
        }

        std::size_t Count() const {
            std::size_t live = 0;
            for (const auto& entry : m_entries) {
                live += entry->Removed ? 0 : 1;
            }
            return live;
        }

        void Clear() {
            for (auto& entry : m_entries) {
                entry->Removed = true;
            }
            Compact();
        }

    private:
        // Removal during a raise only marks entries; indices must stay put until the outermost raise ends.
        void Compact() {
            if (m_raiseDepth > 0) {
                return;
            }
            std::erase_if(m_entries, [](const std::shared_ptr<Entry>& entry) { return entry->Removed; });
        }

        std::vector<std::shared_ptr<Entry>> m_entries;
        EventToken m_lastToken = 0;
        int m_raiseDepth = 0;
    };

    std::shared_ptr<Slots> m_slots;
};

// Subscribed at creation, removed at destruction. Safe when the event dies first.
class EventSubscription {
public:
    EventSubscription() = default;

    template <typename... Args>
    EventSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : m_slots(event.m_slots), m_token(event.Subscribe(std::move(handler))) {}

    ~EventSubscription() { Reset(); }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    EventSubscription(EventSubscription&& other) noexcept
        : m_slots(std::move(other.m_slots)), m_token(std::exchange(other.m_token, 0)) {}

    EventSubscription& operator=(EventSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            m_slots = std::move(other.m_slots);
            m_token = std::exchange(other.m_token, 0);
        }
        return *this;
    }

    // Unsubscribes now; later calls and the destructor do nothing.
    void Reset() {
        if (auto slots = m_slots.lock()) {
            slots->Unsubscribe(m_token);
        }
        m_slots.reset();
        m_token = 0;
    }

    bool IsSubscribed() const { return m_token != 0 && !m_slots.expired(); }
    EventToken Token() const { return m_token; }

private:
    std::weak_ptr<detail::EventSlots> m_slots;
    EventToken m_token = 0;
};

} // namespace platform
