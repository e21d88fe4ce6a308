#pragma once

#include "buildings/ShopPort.h"
#include "core/EntityType.h"
#include "core/EntityTypeDictionary.h"
#include "core/ShopType.h"
#include "dialogs/ShopRecord.h"
#include "hud/UIMenu.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/storage/JsonRecord.h"

#include <optional>
#include <span>

// The player's building-card inventory and the shop screen with its six tabs. A scene singleton.
class UIShop : public platform::SceneSingleton<UIShop, UIMenu, ShopPort> {
public:
    static constexpr int kNumTabs = 6;

    // Entity type to cards held; no entry holds 0 or less.
    using CardDictionary = EntityTypeDictionary<int>;

    using Snapshot = ShopRecord;

    // Adds (or removes, with a negative delta) cards; the new count, 0 when the entry was removed.
    int AddCards(EntityType entityType, int delta) override;
    int SpendCards(EntityType entityType, int amount) { return AddCards(entityType, -amount); }
    int GetCardCount(EntityType entityType) const;
    int GetCardCount(std::span<const EntityType> entityTypes) const;
    const CardDictionary& Cards() const { return m_cards; }

    static void Show(ShopType shopType, bool animate);
    ShopType GetShopType() const override { return m_shopType; }
    // The open tab, -1 when none.
    int GetOpenTab() const override { return m_openTab; }
    void SetTabOnOpen(int index);
    void OnTabSelected(int tabId);
    void ScrollToEntity(EntityType type, bool playRefund);
    void OnBackButton();
    void OnCloseButton();
    // The first N tabs that can be used for the shop type.
    static int UsableTabCount(ShopType shopType);
    int UsableTabs() const { return m_usableTabs; }
    // Clears the tabs, forgets that the shop was shown and shows only the first content page.
    void Reset();

    Snapshot TakeSnapshot() const;
    // Drops entries that are no shop cards or have a negative count; null behaves as ResetForNewGame.
    void Restore(const Snapshot* data);
    // One card each of 2000, 3000 and 4001, marked viewed.
    void ResetForNewGame();

private:
    static void ReportCardFound(EntityType entityType);
    void ShowShop(ShopType shopType, bool animate) override;
    void RebuildTabs(ShopType shopType);

    CardDictionary m_cards;
    ShopType m_shopType = ShopType::Normal;
    bool m_tabsBuilt = false;
    bool m_hasShownBefore = false;
    int m_openTab = -1;
    int m_usableTabs = 0;
};
