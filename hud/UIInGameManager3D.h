#pragma once

#include "map/WorldLabelsPort.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <vector>

class UIInfo;

// The in-world 3D UI layer: building info panels and icons such as the expansion unlock icons. A scene
// singleton.
class UIInGameManager3D
    : public platform::SceneSingleton<UIInGameManager3D, platform::Component, WorldLabelsPort> {
public:
    // A new info panel, in the depth-sorted in-use list when inUse.
    UIInfo* Spawn(bool inUse);
    void Despawn(UIInfo* info);
    // Deactivates the layer, so every panel disappears.
    void Hide() override;
    // Activates the layer when inactive.
    void Show() override;
    int InUseCount() const;

private:
    std::vector<platform::Ref<UIInfo>> m_inUse;
    std::vector<platform::Ref<UIInfo>> m_unsorted;
};
