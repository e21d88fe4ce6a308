#pragma once

#include "buildings/Building.h"
#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"

// The purchase of an expansion zone for coins and expansion cards.
class DialogExpansionZone : public UIMenu {
public:
    static inline DialogExpansionZone* Instance = nullptr;

    void Buy();
    void OnButtonClose();
    Building* GetZone() const { return m_building.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnShowUiElement() override;
    void OnHideUiElement() override;

private:
    platform::Ref<Building> m_building;
};
