/*
 * Builds the shop's tab and card lists from the ShopCategoryData components below this object.
 * Init drops the old result, takes the tabs in the order they are found, hands each accepted one
 * to AddCards, and at the end reports categories that got no tab. IsValidShopCard and AllCards
 * read m_allCards while GetCategoryData reads m_categoryData, so they have nothing to offer until
 * Init has run. Mistakes in the content are logged and the build goes on.
 */
#include "progression/ShopDatabase.h"

#include "core/Entity.h"
#include "core/Utils.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/text/EnumNames.h"

#include <algorithm>

void ShopDatabase::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "ShopDatabase")) {
        return;
    }
    Init();
}

void ShopDatabase::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

void ShopDatabase::Init() {
    m_categoryData.Clear();
    m_allCards.clear();
    std::string summary;
    m_inspectorText.clear();
    for (const ShopCategoryData* tab : GetComponentsInChildren<ShopCategoryData>()) {
        const std::string category = platform::EnumToString(tab->m_category);
        // The first tab of a category wins. A later one is dropped before AddCards, so its cards
        // do not enter m_allCards either.
        if (m_categoryData.ContainsKey(tab->m_category)) {
            platform::Log::Error("duplicate shop category: " + category);
            continue;
        }
        // Taken before Add, so numbering starts at 0 and dropped duplicates leave no gap.
        const int tabNumber = static_cast<int>(m_categoryData.Count());
        m_categoryData.Add(tab->m_category, tab);
        const std::string& objectName = tab->GetGameObject()->GetName();
        summary += Utils::Format(" [{0}]", objectName);
        m_inspectorText += Utils::Format("\nTab {0}: {1} (\"{2}\")\n", tabNumber, category, objectName);
        AddCards(*tab);
    }
    for (ShopCategory category : platform::EnumValues<ShopCategory>()) {
        if (!m_categoryData.ContainsKey(category)) {
            platform::Log::Error("missing ShopCategoryData for " + platform::EnumToString(category));
        }
    }
    platform::Log::Info(
        Utils::Format("Shop categories ({0}): {1}", static_cast<int>(m_categoryData.Count()), summary));
}

// A card of the wrong kind is only reported: the shop still shows it where the authors put it.
void ShopDatabase::AddCards(const ShopCategoryData& tab) {
    const std::string category = platform::EnumToString(tab.m_category);
    int accepted = 0;
    for (EntityType type : tab.m_cards) {
        // An undefined value has no enum name to print, so the message gives its number.
        if (!Entity::IsDefined(type)) {
            platform::Log::Error(
                Utils::Format("undefined EntityType [{0}] found in ShopDatabase - see category [{1}]",
                              static_cast<int>(type), category));
            continue;
        }
        const std::string name = platform::EnumToString(type);
        // m_allCards holds the cards of the tabs handled so far, so this catches a repeat within
        // the same tab as well as one from an earlier tab. The first place found keeps the card.
        if (IsValidShopCard(type)) {
            platform::Log::Error(Utils::Format(
                "duplicate EntityType [{0}] found in ShopDatabase - see category [{1}]", name, category));
            continue;
        }
        m_allCards.push_back(type);
        // The counter moves on only here, so items run 0, 1, 2 within a tab without gaps for
        // skipped cards.
        m_inspectorText += Utils::Format("Item {0}: {1}\n", accepted++, name);
        if (!FitsCategory(tab.m_category, type)) {
            platform::Log::Error(
                Utils::Format("entityType [{0}] found in shop category [{1}]", name, category));
        }
    }
}

bool ShopDatabase::FitsCategory(ShopCategory category, EntityType entityType) {
    switch (category) {
    case ShopCategory::Houses:
        return Entity::IsHouseBuilding(entityType);
    case ShopCategory::Workplaces:
        return Entity::IsWorkplaceBuilding(entityType);
    case ShopCategory::Recreation:
        return Entity::IsRecreationBuilding(entityType);
    case ShopCategory::ServiceBuildings:
        return Entity::IsServiceBuilding(entityType);
    case ShopCategory::Decorations:
        return Entity::IsDecorationBuilding(entityType);
    case ShopCategory::Attractions:
        return Entity::IsAttractionBuilding(entityType);
    case ShopCategory::TrafficTools:
        return Entity::IsGizmo(entityType);
    }
    // Reached for a category value without a case above; AddCards then reports each card it
    // accepts from that tab as misplaced.
    return false;
}

bool ShopDatabase::IsValidShopCard(EntityType entityType) const {
    return std::find(m_allCards.begin(), m_allCards.end(), entityType) != m_allCards.end();
}

const ShopCategoryData* ShopDatabase::GetCategoryData(ShopCategory category) const {
    const ShopCategoryData* const* found = m_categoryData.Find(category);
    if (found == nullptr) {
        platform::Log::Error("no ShopCategoryData for " + platform::EnumToString(category));
        return nullptr;
    }
    return *found;
}
