#pragma once

#include "core/EntityType.h"
#include "core/ShopType.h"
#include "platform/scene/Port.h"

// The card shop as the building tool uses it: the cards of a building put back, and the shop reopened where
// the player left it.
class ShopPort : public platform::Port<ShopPort> {
public:
    // Returns the new count.
    virtual int AddCards(EntityType /*entityType*/, int /*delta*/) { return 0; }
    virtual int GetCardCount(EntityType /*entityType*/) const { return 0; }
    // A city without a shop keeps no card stock, so a price in cards never holds it up.
    virtual bool HasCards(EntityType /*entityType*/, int /*count*/) const { return true; }
    virtual void ShowShop(ShopType /*shopType*/, bool /*animate*/) {}
    virtual ShopType GetShopType() const { return ShopType::Normal; }
    virtual int GetOpenTab() const { return 0; }
    virtual void SetTabOnOpen(int /*index*/) {}
    virtual void ScrollToEntity(EntityType /*type*/, bool /*playRefund*/) {}

protected:
    ~ShopPort() = default;
};
