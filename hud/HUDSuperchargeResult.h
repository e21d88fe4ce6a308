#pragma once

#include "buildings/Building.h"
#include "buildings/SuperchargeResultPort.h"
#include "hud/UIMenu.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSingleton.h"

#include <string_view>

namespace platform {
class GameObject;
class Image;
class Text;
} // namespace platform

// Shows the outcome of a supercharge for a few seconds or until tapped; the building of each showing
// collects its stores when that showing has finished hiding.
class HUDSuperchargeResult
    : public platform::SceneSingleton<HUDSuperchargeResult, UIMenu, SuperchargeResultPort> {
public:
    platform::Ref<platform::GameObject> m_fail;
    platform::Ref<platform::GameObject> m_success;
    platform::Ref<platform::GameObject> m_reward1Root;
    platform::Ref<platform::Image> m_reward1Icon;
    platform::Ref<platform::Text> m_reward1Qty;
    platform::Ref<platform::GameObject> m_reward2Root;
    platform::Ref<platform::Image> m_reward2Icon;
    platform::Ref<platform::Text> m_reward2Qty;
    float m_displayTime = 4.0f;

    void Trigger(Building* building, bool success);
    void OnClick();
    void OnHideComplete();
    // The session is being left or the program quits: the buildings of the result on show and of one
    // waiting collect their stores now, as the showing's end would have, so the save written next holds them.
    void Reset();

    // The building whose result is on show (or still hiding); null once it is gone.
    Building* GetBuilding() const { return m_shownBuilding.Get(); }
    bool LastSuccess() const { return m_lastSuccess; }
    float Timer() const { return m_timer; }

    void ShowSuperchargeResult(Building* building, bool success) override { Trigger(building, success); }
    void QueueSuperchargeFeedback(std::string_view message, bool success, float seconds) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    platform::Routine ResultRoutine();
    void FillRewards(const Building& building);
    static void Collect(Building& building);

    // The building of the result waiting to be shown, and of the one shown: a second result may arrive
    // while the first is still hiding, and the first building collects.
    platform::Ref<Building> m_pendingBuilding;
    platform::Ref<Building> m_shownBuilding;
    bool m_pendingSuccess = false;
    bool m_lastSuccess = false;
    float m_timer = 0.0f;
    platform::EventSubscription m_hideSubscription;
};
