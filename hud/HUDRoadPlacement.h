#pragma once

#include "hud/UIMenu.h"
#include "map/RoadHudPort.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"

#include <string>

namespace platform {
class Toggle;
}
class Road;

// The road tool's HUD: the build and demolish toggles on top of the placement HUD, the texts and picture of
// each mode, and confirm and cancel over the section that waits. The mode itself lives in the road tool.
// A scene singleton.
class HUDRoadPlacement : public platform::SceneSingleton<HUDRoadPlacement, UIMenu, RoadHudPort> {
public:
    // Editor references: set them before the object is first activated.
    platform::Ref<platform::Toggle> m_buildRoadToggle;
    platform::Ref<platform::Toggle> m_demolishRoadToggle;
    std::string m_buildHeaderText;
    std::string m_buildFooterText;
    std::string m_demolishHeaderText;
    std::string m_demolishFooterText;
    platform::SpritePtr m_buildSprite;
    platform::SpritePtr m_demolishSprite;

    // Build on and demolish off without running either handler, then the placement HUD and this overlay.
    void Open() override;
    void Close() override;
    void SetRoadSelection(Road* road) override;
    void ClearRoadSelection() override;

    // The toggles' value-changed events.
    void BuildRoadToggle();
    void DemolishRoadToggle();
    // Also handed to the placement HUD as its callbacks.
    void FooterClose();
    void ConfirmSection();
    void CancelSection();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void AttachToggles();
    void DetachToggles();

    platform::EventToken m_buildToken = 0;
    platform::EventToken m_demolishToken = 0;
};
