#pragma once

#include "buildings/NextCitizenPort.h"
#include "hud/UIMenu.h"
#include "platform/scene/SceneSingleton.h"

namespace platform {
class Transform;
}

// The next-citizen panel: time to the next arrival; target of flying attraction icons. A scene singleton.
class HUDNextCitizen : public platform::SceneSingleton<HUDNextCitizen, UIMenu, NextCitizenPort> {
public:
    platform::Transform* GetIconTransform() const;
    // Restarts the icon and bar animations.
    void CollectAnimate() override;
    int CollectAnimateCount() const { return m_collectAnimateCount; }

private:
    int m_collectAnimateCount = 0;
};
