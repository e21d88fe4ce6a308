#pragma once

#include "core/EntityType.h"
#include "core/EnumComparers.h"
#include "core/OrderedDictionary.h"
#include "core/ShopCategory.h"
#include "platform/scene/Component.h"
#include "progression/ShopCategoryData.h"

#include <string>
#include <vector>

// The shop's catalogue: which cards each tab shows, gathered from the tab components below this object
// and checked for duplicates, undefined types and cards of the wrong kind. A scene singleton.
class ShopDatabase : public platform::Component {
public:
    static inline ShopDatabase* Instance = nullptr;

    // A listing of the catalogue for the content authors.
    std::string m_inspectorText;

    void Init();
    void Refresh() { Init(); }
    bool IsValidShopCard(EntityType entityType) const;
    // Null, with an error line, for a tab the content lacks.
    const ShopCategoryData* GetCategoryData(ShopCategory category) const;
    const std::vector<EntityType>& AllCards() const { return m_allCards; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void AddCards(const ShopCategoryData& tab);
    static bool FitsCategory(ShopCategory category, EntityType entityType);

    OrderedDictionary<ShopCategory, const ShopCategoryData*, ShopCategoryComparer> m_categoryData;
    std::vector<EntityType> m_allCards;
};
