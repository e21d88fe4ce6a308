#pragma once

#include "buildings/ShopPort.h"
#include "core/EntityType.h"
#include "core/EntityTypeDictionary.h"
#include "core/ShopCategory.h"
#include "core/ShopType.h"
#include "dialogs/ShopRecord.h"
#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {
class Button;
class Camera;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
} // namespace platform

class UIShopItem;

// The player's building-card inventory and the shop screen with its six tabs. A scene singleton.
class UIShop : public platform::SceneSingleton<UIShop, UIMenu, ShopPort> {
public:
    static constexpr int kNumTabs = 6;
    // Tasks refer to tabs by index, so the order is fixed.
    static constexpr std::array<ShopCategory, kNumTabs> kTabCategories = {
        ShopCategory::Houses,      ShopCategory::Workplaces,       ShopCategory::Recreation,
        ShopCategory::Decorations, ShopCategory::ServiceBuildings, ShopCategory::Attractions};

    // Entity type to cards held; no entry holds 0 or less.
    using CardDictionary = EntityTypeDictionary<int>;
    using Snapshot = ShopRecord;

    // Set by the content (the editor's fields).
    std::string m_prefabShopItem;
    std::vector<platform::Ref<platform::GameObject>> m_views;
    std::vector<platform::Ref<platform::RectTransform>> m_contents;
    platform::Ref<platform::Image> m_itemsBackground;
    // Null for a screen-space canvas.
    platform::Ref<platform::Camera> m_screenCamera;
    std::vector<platform::Ref<platform::Button>> m_buttons;
    platform::Ref<platform::GameObject> m_buttonsContainer;
    platform::Ref<platform::GameObject> m_itemsContainer;
    // The citizens that unlock a card; the level table lives above this layer, so the content wires it.
    std::function<int(EntityType)> m_populationForCard;

    void Awake() override;

    // Adds (or removes, with a negative delta) cards; the new count, 0 when the entry was removed.
    int AddCards(EntityType entityType, int delta) override;
    int SpendCards(EntityType entityType, int amount) { return AddCards(entityType, -amount); }
    int GetCardCount(EntityType entityType) const override;
    bool HasCards(EntityType entityType, int count) const override {
        return GetCardCount(entityType) >= count;
    }
    // A type listed twice counts twice.
    int GetCardCount(std::span<const EntityType> entityTypes) const;
    const CardDictionary& Cards() const { return m_cards; }

    Snapshot TakeSnapshot() const;
    // Drops entries that are no shop cards or have a negative count; null behaves as ResetForNewGame.
    void Restore(const Snapshot* data);
    // One card each of House1, WorkplacePower1 and Recreation2, marked viewed.
    void ResetForNewGame();

    static void Show(ShopType shopType, bool animate);
    ShopType GetShopType() const override { return m_shopType; }
    // The first tab view active in the hierarchy, -1 when none.
    int GetOpenTab() const override;
    std::optional<ShopCategory> GetOpenTabCategory() const;
    void SetTabOnOpen(int index) override;
    // The first N tabs that can be used for the shop type.
    static int UsableTabCount(ShopType shopType);
    int UsableTabs() const { return UsableTabCount(m_shopType); }

    void OnTabSelected(int tabId);
    // Back to the tab buttons from a tab; from the tab buttons it closes the shop.
    void OnBackButton();
    void OnCloseButton();
    void SwapContainers();
    // True when the card's info was opened.
    bool ToggleInfo(UIShopItem* infoItem);
    void HideInfo();
    // Clears the tabs and forgets that the shop was shown: the next Show rebuilds them.
    void Reset();

    platform::RectTransform* GetRectTransformOfCard(EntityType entityType) const;
    platform::RectTransform* GetRectTransformOfTab(ShopCategory category) const;
    void ScrollToEntity(EntityType entityType, bool playRefund) override;
    // The scroll position that brings card `index` of a row of `count` cards into view (0 for one card).
    static float ScrollTarget(int index, int count);

    // The line a lifted card must cross to leave the shop, in screen pixels.
    float ItemsTopScreenY() const;
    platform::ScrollRect* TabScroll(int tabId) const;
    // The cards of one row, in order (inactive ones included).
    std::vector<UIShopItem*> TabItems(int tabId) const;

protected:
    void OnDestroy() override;
    void OnHideUiElement() override;

private:
    struct CardPlace {
        UIShopItem* Item = nullptr;
        int Tab = -1;
        float Target = 0.0f;
    };

    static void ReportCardFound(EntityType entityType);
    void ShowShop(ShopType shopType, bool animate) override;
    void RebuildTabs(ShopType shopType, bool animate);
    void InitTab(int tabId, ShopCategory category, bool animate);
    void ClearTab(int tabId);
    void ClearAllTabs();
    void ResetTab(int tabId, bool animate);
    void ResetAllTabs(bool animate);
    void InitShopItem(int tabId, int cardId, EntityType entityType, bool animate);
    void ResetShopItem(int tabId, int cardId, bool animate);
    void SizeRow(int tabId, int cardCount);
    // The width of the card template's rectangle, measured once.
    float CardWidth();
    void ShowTabView(int tabId, bool active);
    // The first active card of the type over the rows in tab order.
    std::optional<CardPlace> FindCard(EntityType entityType) const;
    platform::Routine SmoothScrollOnScreen(EntityType entityType);

    CardDictionary m_cards;
    ShopType m_shopType = ShopType::Normal;
    std::array<ShopCategory, kNumTabs> m_tabCategories{};
    bool m_hasShownBefore = false;
    platform::Ref<UIShopItem> m_infoItem;
    platform::RoutineHandle m_scrollRoutine;
    float m_cardWidth = -1.0f;
};
