#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Sprite.h"

#include <vector>

class BuildingLevel;
class DialogBuildingStatus;

namespace platform {
class GameObject;
class Image;
class Text;
} // namespace platform

// One look of a building in the variant strip of the status dialog: its picture and, on paid pages, its
// price.
class UIVariantButton : public platform::Component {
public:
    platform::Ref<platform::Image> m_buildingIcon;
    platform::Ref<platform::Image> m_backgroundImage;
    platform::Ref<platform::Image> m_costBackground;
    platform::SpritePtr m_selectedSprite;
    platform::SpritePtr m_defaultSprite;
    platform::Ref<platform::GameObject> m_costObject;
    platform::Ref<platform::Text> m_costText;
    int m_cost = 0;
    int m_index = 0;
    platform::Ref<DialogBuildingStatus> m_buildingStatus;
    // Indexed by variant index; set on the template.
    std::vector<platform::SpritePtr> m_variantIcons;
    platform::Color m_selectedColor = platform::Color::White();
    platform::Color m_defaultColor = platform::Color::White();

    void Setup(const BuildingLevel& level, int index, DialogBuildingStatus* buildingStatus);
    void ChangeCost(int cost);
    void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }
    // The button's press.
    void OnSelect();

private:
    bool m_selected = false;
};
