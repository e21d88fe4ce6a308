#pragma once

#include "platform/math/Random.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// Draws integer keys with probability weight / total weight, with replacement. Weights are changed in
// place between draws; a key of weight 0 stays listed but is never drawn.
class WeightedRandomSelector {
public:
    WeightedRandomSelector() : m_source(RandomSource::FromShared()) {}
    explicit WeightedRandomSelector(RandomSource source) : m_source(source) {}

    // Adds the key when missing. A negative weight is refused (logged) and changes nothing.
    bool SetWeight(int key, int weight);
    // 0 for a missing key.
    int GetWeight(int key) const;
    bool Contains(int key) const;
    bool Remove(int key);
    void Clear() { m_entries.clear(); }

    int64_t TotalWeight() const;
    size_t Count() const { return m_entries.size(); }
    // Keys with their weights, in ascending key order.
    const std::vector<std::pair<int, int>>& Entries() const { return m_entries; }

    // std::nullopt (logged) when the total weight is 0.
    std::optional<int> Draw();

    RandomSource& Source() { return m_source; }

private:
    std::vector<std::pair<int, int>>::iterator Find(int key);
    std::vector<std::pair<int, int>>::const_iterator Find(int key) const;

    RandomSource m_source;
    std::vector<std::pair<int, int>> m_entries;
};

} // namespace platform
