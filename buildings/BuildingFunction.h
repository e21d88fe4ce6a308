#pragma once

#include "platform/scene/Component.h"

#include <string>

// Behaviour a part of a building's model adds to the building: told when the building is initialised,
// lands or lifts, is selected or deselected and upgraded. Carries the extra information row the status
// dialog shows.
class BuildingFunction : public platform::Component {
public:
    virtual void OnInit(int level) { (void)level; }
    virtual void SetLanded(bool landed) { (void)landed; }
    virtual void OnSelected() {}
    virtual void OnDeselected() {}
    virtual void OnUpgrade(int level) { (void)level; }

    std::string m_upgradeInfo1Title;
    std::string m_upgradeInfo1Value;
};
