#include "dialogs/UIShop.h"

#include "buildings/BuildingDatabase.h"
#include "core/Entity.h"
#include "hud/HUDResourcesGained.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"
#include "progression/CardManager.h"

#include <array>

namespace {

constexpr std::array<EntityType, 3> kNewGameCards = {
    static_cast<EntityType>(2000), static_cast<EntityType>(3000), static_cast<EntityType>(4001)};

} // namespace

int UIShop::AddCards(EntityType entityType, int delta) {
    if (delta > 0) {
        ReportCardFound(entityType);
    }
    const int count = GetCardCount(entityType) + delta;
    if (count <= 0) {
        m_cards.Remove(entityType);
        return 0;
    }
    m_cards[entityType] = count;
    return count;
}

void UIShop::ReportCardFound(EntityType entityType) {
    if (CardManager::Instance == nullptr || BuildingDatabase::Instance == nullptr) {
        return;
    }
    if (BuildingData* const* data = BuildingDatabase::Instance->m_buildingData.Find(entityType)) {
        CardManager::Instance->CardFound(**data);
    }
}

int UIShop::GetCardCount(EntityType entityType) const {
    const int* found = m_cards.Find(entityType);
    return found != nullptr ? *found : 0;
}

int UIShop::GetCardCount(std::span<const EntityType> entityTypes) const {
    int total = 0;
    for (EntityType type : entityTypes) {
        total += GetCardCount(type);
    }
    return total;
}

void UIShop::Show(ShopType shopType, bool animate) {
    if (Instance != nullptr) {
        Instance->ShowShop(shopType, animate);
    }
}

void UIShop::ShowShop(ShopType shopType, bool animate) {
    if (!m_tabsBuilt || shopType != m_shopType) {
        RebuildTabs(shopType);
    }
    m_hasShownBefore = true;
    ShowUiElement(!animate);
}

void UIShop::RebuildTabs(ShopType shopType) {
    m_shopType = shopType;
    m_usableTabs = UsableTabCount(shopType);
    m_tabsBuilt = true;
}

int UIShop::UsableTabCount(ShopType shopType) {
    switch (shopType) {
    case ShopType::Normal:
        return kNumTabs;
    case ShopType::Rest:
        return 1;
    case ShopType::WorkRest:
        return 2;
    case ShopType::WorkRestPlay:
        return 3;
    }
    return 0;
}

void UIShop::SetTabOnOpen(int index) {
    if (index >= 0 && index < kNumTabs) {
        m_openTab = index;
    }
}

void UIShop::OnTabSelected(int tabId) {
    SetTabOnOpen(tabId);
}

void UIShop::ScrollToEntity(EntityType type, bool playRefund) {
    (void)type;
    (void)playRefund;
}

void UIShop::OnBackButton() {
    if (m_openTab >= 0) {
        m_openTab = -1;
        return;
    }
    OnCloseButton();
}

void UIShop::OnCloseButton() {
    m_openTab = -1;
    HideUiElement(false);
}

void UIShop::Reset() {
    m_tabsBuilt = false;
    m_hasShownBefore = false;
    m_openTab = -1;
    if (IsInUse()) {
        HideUiElement(true);
    }
}

UIShop::Snapshot UIShop::TakeSnapshot() const {
    CardDictionary cards = m_cards;
    if (HUDResourcesGained::Instance != nullptr) {
        for (EntityType type : Entity::CardBuildingTypes) {
            const int flying = HUDResourcesGained::Instance->GetRemainingCards(type);
            if (flying > 0) {
                cards[type] += flying;
            }
        }
    }
    return Snapshot{std::move(cards)};
}

void UIShop::Restore(const Snapshot* data) {
    if (data == nullptr || !data->Cards) {
        ResetForNewGame();
        return;
    }
    m_cards.Clear();
    for (const auto& [type, count] : *data->Cards) {
        if (!Entity::IsCardBuilding(type) || count < 0) {
            platform::Log::Error(platform::Format("bad card in shop: EntityType={0} Qty={1}", type, count));
            continue;
        }
        if (count > 0) {
            m_cards[type] = count;
        }
    }
}

void UIShop::ResetForNewGame() {
    m_cards.Clear();
    for (EntityType type : kNewGameCards) {
        m_cards[type] = 1;
        if (CardManager::Instance != nullptr) {
            CardManager::Instance->GetCard(type).m_viewed = true;
        }
    }
}
