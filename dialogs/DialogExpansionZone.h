#pragma once

#include "buildings/Building.h"
#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

// The purchase of an expansion zone for coins and expansion cards.
class DialogExpansionZone : public platform::SceneSingleton<DialogExpansionZone, UIMenu> {
public:
    void Buy();
    void OnButtonClose();
    Building* GetZone() const { return m_building.Get(); }

protected:
    void OnShowUiElement() override;
    void OnHideUiElement() override;

private:
    platform::Ref<Building> m_building;
};
