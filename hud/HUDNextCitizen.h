#pragma once

#include "hud/UIMenu.h"

namespace platform {
class Transform;
}

// The next-citizen panel: time to the next arrival; target of flying attraction icons. A scene singleton.
class HUDNextCitizen : public UIMenu {
public:
    static inline HUDNextCitizen* Instance = nullptr;

    platform::Transform* GetIconTransform() const;
    // Restarts the icon and bar animations.
    void CollectAnimate();
    int CollectAnimateCount() const { return m_collectAnimateCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int m_collectAnimateCount = 0;
};
