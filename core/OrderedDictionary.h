#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <ranges>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// Hash and equality from the standard library for keys that bring no comparer of their own.
template <typename K>
struct StandardKeyComparer {
    size_t operator()(const K& key) const noexcept { return std::hash<K>{}(key); }
    bool operator()(const K& a, const K& b) const noexcept { return a == b; }
};

// A hash dictionary that enumerates its pairs in insertion order, so anything written from it (save files,
// editor tables) comes out in a stable order. TComparer is one object acting as both Hash and KeyEqual.
template <typename TKey, typename TValue, typename TComparer = StandardKeyComparer<TKey>>
class OrderedDictionary {
public:
    using KeyType = TKey;
    using ValueType = TValue;
    using Pair = std::pair<const TKey, TValue>;
    using iterator = typename std::vector<Pair>::iterator;
    using const_iterator = typename std::vector<Pair>::const_iterator;

    OrderedDictionary() = default;
    explicit OrderedDictionary(size_t capacity) { Reserve(capacity); }
    OrderedDictionary(std::initializer_list<std::pair<TKey, TValue>> pairs) { AddAll(pairs); }

    // Copies the pairs of any dictionary-like range (std::map, another OrderedDictionary...).
    template <std::ranges::input_range Source>
    requires(!std::same_as<std::remove_cvref_t<Source>, OrderedDictionary>) &&
        requires(std::ranges::range_reference_t<Source> pair) {
        TKey(pair.first);
        TValue(pair.second);
    }
    explicit OrderedDictionary(const Source& source) { AddAll(source); }

    OrderedDictionary(const OrderedDictionary& other) { AddAll(other); }
    OrderedDictionary& operator=(const OrderedDictionary& other) {
        if (this != &other) {
            OrderedDictionary copy(other);
            Swap(copy);
        }
        return *this;
    }
    OrderedDictionary(OrderedDictionary&&) noexcept = default;
    OrderedDictionary& operator=(OrderedDictionary&&) noexcept = default;
    ~OrderedDictionary() = default;

    size_t Count() const { return m_pairs.size(); }
    bool Empty() const { return m_pairs.empty(); }
    void Reserve(size_t capacity) {
        m_pairs.reserve(capacity);
        m_index.reserve(capacity);
    }

    bool ContainsKey(const TKey& key) const { return m_index.contains(key); }

    TValue* Find(const TKey& key) {
        auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_pairs[found->second].second;
    }
    const TValue* Find(const TKey& key) const {
        auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_pairs[found->second].second;
    }

    bool TryGetValue(const TKey& key, TValue& value) const {
        const TValue* found = Find(key);
        if (found == nullptr) {
            return false;
        }
        value = *found;
        return true;
    }

    // The value of a key that must be present.
    TValue& At(const TKey& key) {
        TValue* found = Find(key);
        assert(found != nullptr && "OrderedDictionary::At: key not present");
        return *found;
    }
    const TValue& At(const TKey& key) const {
        const TValue* found = Find(key);
        assert(found != nullptr && "OrderedDictionary::At: key not present");
        return *found;
    }

    // Adds a default value for a missing key, like the standard maps.
    TValue& operator[](const TKey& key) {
        if (TValue* found = Find(key)) {
            return *found;
        }
        return Append(key, TValue{});
    }

    // Rejects a key that is already present: returns false and leaves the dictionary unchanged.
    bool Add(const TKey& key, TValue value) {
        if (ContainsKey(key)) {
            return false;
        }
        Append(key, std::move(value));
        return true;
    }

    // Adds or replaces; a replaced key keeps its place in the order.
    void Set(const TKey& key, TValue value) {
        if (TValue* found = Find(key)) {
            *found = std::move(value);
            return;
        }
        Append(key, std::move(value));
    }

    bool Remove(const TKey& key) {
        auto found = m_index.find(key);
        if (found == m_index.end()) {
            return false;
        }
        const size_t removed = found->second;
        m_index.erase(found);
        // Pairs hold a const key, so the tail is rebuilt rather than shifted by assignment.
        std::vector<Pair> kept;
        kept.reserve(m_pairs.capacity());
        for (size_t i = 0; i < m_pairs.size(); ++i) {
            if (i != removed) {
                kept.emplace_back(std::move(m_pairs[i]));
            }
        }
        m_pairs.swap(kept);
        for (size_t i = removed; i < m_pairs.size(); ++i) {
            m_index[m_pairs[i].first] = i;
        }
        return true;
    }

    void Clear() {
        m_pairs.clear();
        m_index.clear();
    }

    iterator begin() { return m_pairs.begin(); }
    iterator end() { return m_pairs.end(); }
    const_iterator begin() const { return m_pairs.begin(); }
    const_iterator end() const { return m_pairs.end(); }

    void Swap(OrderedDictionary& other) noexcept {
        m_pairs.swap(other.m_pairs);
        m_index.swap(other.m_index);
    }

    // Same pairs in the same order.
    friend bool operator==(const OrderedDictionary& a, const OrderedDictionary& b) {
        if (a.Count() != b.Count()) {
            return false;
        }
        for (size_t i = 0; i < a.m_pairs.size(); ++i) {
            if (!TComparer{}(a.m_pairs[i].first, b.m_pairs[i].first) ||
                !(a.m_pairs[i].second == b.m_pairs[i].second)) {
                return false;
            }
        }
        return true;
    }

private:
    TValue& Append(const TKey& key, TValue value) {
        m_index.emplace(key, m_pairs.size());
        return m_pairs.emplace_back(key, std::move(value)).second;
    }

    template <typename Source>
    void AddAll(const Source& source) {
        if constexpr (std::ranges::sized_range<Source>) {
            Reserve(std::ranges::size(source));
        }
        for (const auto& pair : source) {
            Add(TKey(pair.first), TValue(pair.second));
        }
    }

    std::vector<Pair> m_pairs;
    std::unordered_map<TKey, size_t, TComparer, TComparer> m_index;
};
