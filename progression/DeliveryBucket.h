#pragma once

#include "core/EntityRarity.h"
#include "core/EntityType.h"

#include <array>
#include <vector>

// One drawable item of a rarity bucket: a building card or a currency, from a city level on.
struct DeliveryItem {
    EntityType Type = EntityType::None;
    int StartGameLevel = 0;

    bool IsAvailable(int gameLevel) const { return gameLevel >= StartGameLevel; }
};

// The items of one rarity that deliveries draw from, with their counts per city level.
class DeliveryBucket {
public:
    static constexpr int kMaxGameLevel = 20;

    std::vector<DeliveryItem> Items;

    // Sets the rarity, reports items of another rarity or kind (they stay) and counts the items per level.
    void Init(EntityRarity rarity);
    EntityRarity Rarity() const { return m_rarity; }
    int NumItems() const { return static_cast<int>(Items.size()); }
    // 0 outside levels 0..20.
    int NumItemsAvailable(int gameLevel) const;

private:
    EntityRarity m_rarity = EntityRarity::None;
    std::array<int, kMaxGameLevel + 1> m_numItemsByGameLevel{};
};
