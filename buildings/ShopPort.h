#pragma once

#include "core/EntityType.h"
#include "core/ShopType.h"

// The card shop as the building tool uses it: the cards of a building put back, and the shop reopened where
// the player left it.
class ShopPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline ShopPort* Instance = nullptr;

    // Returns the new count.
    virtual int AddCards(EntityType entityType, int delta) = 0;
    virtual int GetCardCount(EntityType entityType) const = 0;
    virtual void ShowShop(ShopType shopType, bool animate) = 0;
    virtual ShopType GetShopType() const = 0;
    virtual int GetOpenTab() const = 0;
    virtual void SetTabOnOpen(int index) = 0;
    virtual void ScrollToEntity(EntityType type, bool playRefund) = 0;

protected:
    ~ShopPort() = default;
};
