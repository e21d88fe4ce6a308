/*
 * Keeps key and weight pairs in a vector sorted by key and draws keys in proportion to their
 * weights. The sort order and the uniqueness of keys are what the lookups rely on: Find does a
 * binary search, and SetWeight inserts where the order is kept. Draw sums the weights afresh on
 * each call, picks a random offset below that sum and walks the entries to the one it falls in.
 */
#include "platform/math/WeightedRandomSelector.h"

#include "platform/scene/Log.h"

#include <algorithm>
#include <string>

namespace platform {

namespace {

bool KeyBelow(const std::pair<int, int>& entry, int key) {
    return entry.first < key;
}

// Uniform in [0, bound) for totals that may pass 32 bits.
uint64_t DrawBelow(RandomSource& source, uint64_t bound) {
    if (bound <= UINT32_MAX) {
        return source.NextBelow(static_cast<uint32_t>(bound));
    }
    // Rounds down to a multiple of bound and redraws anything at or above it; otherwise the low
    // remainders would come up too often. On a scale of 0 to 255 with bound 100, limit is 200:
    // keeping 200 to 255 would give 0 to 55 a third chance against two for the rest.
    uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t value;
    do {
        value = (uint64_t{source.NextUInt()} << 32) | source.NextUInt();
    } while (value >= limit);
    return value % bound;
}

} // namespace

bool WeightedRandomSelector::SetWeight(int key, int weight) {
    if (weight < 0) {
        Log::Error("WeightedRandomSelector: negative weight " + std::to_string(weight) + " for key " +
                   std::to_string(key) + " refused");
        return false;
    }
    auto it = Find(key);
    if (it != m_entries.end()) {
        it->second = weight;
        return true;
    }
    // Find has just shown the key to be missing, so the lower bound is the one place that keeps
    // the order, and no duplicate can arise.
    m_entries.insert(std::lower_bound(m_entries.begin(), m_entries.end(), key, KeyBelow), {key, weight});
    return true;
}

int WeightedRandomSelector::GetWeight(int key) const {
    auto it = Find(key);
    return it == m_entries.end() ? 0 : it->second;
}

bool WeightedRandomSelector::Contains(int key) const {
    return Find(key) != m_entries.end();
}

bool WeightedRandomSelector::Remove(int key) {
    auto it = Find(key);
    if (it == m_entries.end()) {
        return false;
    }
    m_entries.erase(it);
    return true;
}

int64_t WeightedRandomSelector::TotalWeight() const {
    // Summed in 64 bits because two weights of 2000000000 already pass the range of a 32-bit int.
    int64_t total = 0;
    for (const auto& entry : m_entries) {
        total += entry.second;
    }
    return total;
}

std::optional<int> WeightedRandomSelector::Draw() {
    int64_t total = TotalWeight();
    if (total <= 0) {
        Log::Error("WeightedRandomSelector: cannot draw, total weight is 0");
        return std::nullopt;
    }
    uint64_t pick = DrawBelow(m_source, static_cast<uint64_t>(total));
    // With weights 3, 0 and 5 the total is 8. Picks 0 to 2 return the first key. A pick of 3 drops
    // to 0, which is not below the second weight of 0, and so lands on the third key, as do 4 to
    // 7.
    for (const auto& entry : m_entries) {
        uint64_t weight = static_cast<uint64_t>(entry.second);
        if (pick < weight) {
            return entry.first;
        }
        pick -= weight;
    }
    return std::nullopt;
}

std::vector<std::pair<int, int>>::iterator WeightedRandomSelector::Find(int key) {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, KeyBelow);
    return it != m_entries.end() && it->first == key ? it : m_entries.end();
}

std::vector<std::pair<int, int>>::const_iterator WeightedRandomSelector::Find(int key) const {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, KeyBelow);
    return it != m_entries.end() && it->first == key ? it : m_entries.end();
}

} // namespace platform
