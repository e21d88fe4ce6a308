#pragma once

#include "buildings/NextCitizenPort.h"
#include "hud/UIMenu.h"

namespace platform {
class Transform;
}

// The next-citizen panel: time to the next arrival; target of flying attraction icons. A scene singleton.
class HUDNextCitizen : public UIMenu, public NextCitizenPort {
public:
    static inline HUDNextCitizen* Instance = nullptr;

    platform::Transform* GetIconTransform() const;
    // Restarts the icon and bar animations.
    void CollectAnimate() override;
    int CollectAnimateCount() const { return m_collectAnimateCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int m_collectAnimateCount = 0;
};
