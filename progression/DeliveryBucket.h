#pragma once

#include "core/EntityRarity.h"
#include "core/EntityType.h"
#include "platform/scene/Component.h"

#include <vector>

// One drawable item of a rarity bucket: a building card or a currency, from a city level on.
struct DeliveryItem {
    EntityType Type = EntityType::None;
    int StartGameLevel = 0;

    bool IsAvailable(int gameLevel) const { return gameLevel >= StartGameLevel; }
};

// The items of one rarity that deliveries draw from.
class DeliveryBucket : public platform::Copyable<DeliveryBucket> {
public:
    std::vector<DeliveryItem> Items;
    EntityRarity m_rarity = EntityRarity::None;

    int NumItems() const { return static_cast<int>(Items.size()); }
    int NumItemsAvailable(int gameLevel) const;
};
