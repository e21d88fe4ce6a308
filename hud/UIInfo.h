#pragma once

#include "buildings/Building.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Sprite.h"

#include <string>
#include <string_view>

// A building's in-world info panel: name and level, and a status or collect icon.
class UIInfo : public platform::Component {
public:
    enum class IconGroup { None, Status, Collect };

    void Init(std::string_view name, int level, Building* building);
    void OnButtonCollect();
    void ShowStatus(platform::SpritePtr sprite);
    void HideStatusIcon();
    void ShowCollectIcon(platform::SpritePtr sprite);
    void HideCollectIcon();

    const std::string& Name() const { return m_name; }
    const std::string& LevelText() const { return m_levelText; }
    Building* GetBuilding() const { return m_building.Get(); }
    IconGroup RequestedGroup() const { return m_requested; }
    const platform::SpritePtr& RequestedSprite() const { return m_sprite; }

private:
    std::string m_name;
    std::string m_levelText;
    platform::Ref<Building> m_building;
    IconGroup m_requested = IconGroup::None;
    platform::SpritePtr m_sprite;
};
