#include "hud/UIInfo.h"

void UIInfo::Init(std::string_view name, int level, Building* building) {
    m_name = std::string(name);
    m_levelText = "Level " + std::to_string(level);
    m_building = building;
    m_requested = IconGroup::None;
    GetGameObject()->SetActive(false);
}

// Collection arrives with the buildings' production; until then the button has nothing to collect.
void UIInfo::OnButtonCollect() {}

void UIInfo::ShowStatus(platform::SpritePtr sprite) {
    m_requested = IconGroup::Status;
    m_sprite = std::move(sprite);
}

void UIInfo::HideStatusIcon() {
    if (m_requested == IconGroup::Status) {
        m_requested = IconGroup::None;
    }
}

void UIInfo::ShowCollectIcon(platform::SpritePtr sprite) {
    m_requested = IconGroup::Collect;
    m_sprite = std::move(sprite);
}

void UIInfo::HideCollectIcon() {
    if (m_requested == IconGroup::Collect) {
        m_requested = IconGroup::None;
    }
}
