#pragma once

#include "buildings/ShopPort.h"

#include <map>
#include <optional>

namespace support {

// The card shop as the simulation sees it: a count per card type, and the place it was left open at;
// registered as the port while it lives.
class FakeShop : public ShopPort {
public:
    FakeShop() { Instance = this; }
    ~FakeShop() {
        if (Instance == this) {
            Instance = nullptr;
        }
    }
    FakeShop(const FakeShop&) = delete;
    FakeShop& operator=(const FakeShop&) = delete;

    int AddCards(EntityType entityType, int delta) override { return Counts[entityType] += delta; }
    int GetCardCount(EntityType entityType) const override {
        const auto found = Counts.find(entityType);
        return found != Counts.end() ? found->second : 0;
    }
    bool HasCards(EntityType entityType, int count) const override {
        return GetCardCount(entityType) >= count;
    }
    void ShowShop(ShopType shopType, bool) override { ShownType = shopType; }
    ShopType GetShopType() const override { return OpenType; }
    int GetOpenTab() const override { return OpenTab; }
    void SetTabOnOpen(int index) override { TabOnOpen = index; }
    void ScrollToEntity(EntityType type, bool playRefund) override {
        ScrolledTo = type;
        PlayRefund = playRefund;
    }

    std::map<EntityType, int> Counts;
    ShopType OpenType = ShopType::Normal;
    int OpenTab = 0;
    std::optional<ShopType> ShownType;
    int TabOnOpen = -1;
    EntityType ScrolledTo = EntityType::None;
    bool PlayRefund = false;
};

} // namespace support
