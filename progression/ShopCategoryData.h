#pragma once

#include "core/EntityType.h"
#include "core/ShopCategory.h"
#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

#include <string>
#include <vector>

// One shop tab as the content authors lay it out: its icon and its cards in display order.
class ShopCategoryData : public platform::Copyable<ShopCategoryData> {
public:
    ShopCategory m_category = ShopCategory::Houses;
    platform::SpritePtr m_icon;
    std::vector<EntityType> m_cards;
    // For the authors only; the game never reads it.
    std::string m_notes;
};
