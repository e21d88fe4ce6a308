/*
 * Links the road HUD to the RoadPlacement tool. The build and demolish toggles choose the tool's
 * mode, and the confirm and cancel callbacks of a selected road act on the tool's section. Texts
 * and the selection are shown through HUDPlacementMode, while the menu itself is an overlay of
 * UIController. The toggle handlers are attached on waking and removed on destruction. Any of
 * these singletons may be absent, in which case only the step that needs it is skipped.
 */
#include "hud/HUDRoadPlacement.h"

#include "core/AudioManager.h"
#include "core/TargetObject.h"
#include "hud/HUDPlacementMode.h"
#include "hud/UIController.h"
#include "map/Road.h"
#include "map/RoadPlacement.h"
#include "platform/ui/Selectable.h"
#include "render/CameraController.h"

namespace {

constexpr int kRoadTiles = 1;

// Fetched on each use instead of being stored, so callers see the current tool and have to check
// for null.
RoadPlacement* Tool() {
    return RoadPlacement::Instance;
}

void SetOverlay(std::string_view name, bool shown) {
    if (UIController::Instance == nullptr) {
        return;
    }
    if (shown) {
        UIController::Instance->ShowOverlay(name, false);
    } else {
        UIController::Instance->HideOverlay(name, false);
    }
}

} // namespace

void HUDRoadPlacement::Awake() {
    SceneSingleton::Awake();
    // Only the registered singleton listens to the toggles; a duplicate would make each click act
    // twice.
    if (Instance == this) {
        AttachToggles();
    }
}

void HUDRoadPlacement::OnDestroy() {
    DetachToggles();
    SceneSingleton::OnDestroy();
}

void HUDRoadPlacement::AttachToggles() {
    // The handlers capture a checked reference, so a toggle that outlives this object calls
    // nothing.
    const platform::Ref<HUDRoadPlacement> self(this);
    // A token of 0 means not subscribed, so calling this again does not add a second handler.
    if (m_buildRoadToggle && m_buildToken == 0) {
        m_buildToken = m_buildRoadToggle->OnValueChanged().Subscribe([self](bool) {
            if (self) {
                self->BuildRoadToggle();
            }
        });
    }
    if (m_demolishRoadToggle && m_demolishToken == 0) {
        m_demolishToken = m_demolishRoadToggle->OnValueChanged().Subscribe([self](bool) {
            if (self) {
                self->DemolishRoadToggle();
            }
        });
    }
}

void HUDRoadPlacement::DetachToggles() {
    if (m_buildRoadToggle) {
        m_buildRoadToggle->OnValueChanged().Unsubscribe(m_buildToken);
    }
    if (m_demolishRoadToggle) {
        m_demolishRoadToggle->OnValueChanged().Unsubscribe(m_demolishToken);
    }
    // Cleared even when a toggle is already gone, so that AttachToggles can subscribe afresh.
    m_buildToken = 0;
    m_demolishToken = 0;
}

void HUDRoadPlacement::Open() {
    // Silently: neither handler may run. Build first, since a group that keeps one toggle on lets demolish
    // go off only once build is on.
    if (m_buildRoadToggle) {
        m_buildRoadToggle->SetIsOnWithoutNotify(true);
    }
    if (m_demolishRoadToggle) {
        m_demolishRoadToggle->SetIsOnWithoutNotify(false);
    }
    if (HUDPlacementMode::Instance != nullptr) {
        // The build texts are set here because the silent toggle change above does not run
        // BuildRoadToggle, which would otherwise set them.
        HUDPlacementMode::Instance->Open(
            m_buildFooterText, m_buildHeaderText, [this] { FooterClose(); }, m_buildSprite);
    }
    SetOverlay(MenuName(), true);
}

void HUDRoadPlacement::Close() {
    if (HUDPlacementMode::Instance != nullptr) {
        HUDPlacementMode::Instance->Close();
    }
    SetOverlay(MenuName(), false);
}

// Stops the tool but does not close this HUD; that takes a separate call to Close.
void HUDRoadPlacement::FooterClose() {
    AudioManager::SoundPlay(AudioType::ClickExit);
    if (Tool() != nullptr) {
        Tool()->StopPlacement();
    }
}

void HUDRoadPlacement::BuildRoadToggle() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    // The event also fires when the toggle goes off, for example as demolish takes over. Only
    // switching on may set the mode, or the tool would be put back to building.
    if (!m_buildRoadToggle || !m_buildRoadToggle->IsOn()) {
        return;
    }
    if (HUDPlacementMode::Instance != nullptr) {
        HUDPlacementMode::Instance->UpdateHeaderFooter(m_buildFooterText, m_buildHeaderText, m_buildSprite);
    }
    if (Tool() != nullptr) {
        Tool()->SetPlacementMode();
    }
}

void HUDRoadPlacement::DemolishRoadToggle() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    if (!m_demolishRoadToggle || !m_demolishRoadToggle->IsOn()) {
        return;
    }
    if (HUDPlacementMode::Instance != nullptr) {
        HUDPlacementMode::Instance->UpdateHeaderFooter(m_demolishFooterText, m_demolishHeaderText,
                                                       m_demolishSprite);
    }
    if (Tool() != nullptr) {
        Tool()->SetDemolitionMode();
    }
    // A road picked while building would otherwise keep its confirm and cancel controls in
    // demolition mode.
    ClearRoadSelection();
}

void HUDRoadPlacement::SetRoadSelection(Road* road) {
    // A null road is ignored and leaves the present selection; ClearRoadSelection is the way to
    // remove it.
    if (road == nullptr || HUDPlacementMode::Instance == nullptr) {
        return;
    }
    const TargetObject target(TargetObject::Kind::Road, road->GetTransform(),
                              CameraController::GetIdealLookDistance(kRoadTiles));
    // The road only serves as the target to show. Neither callback passes it on, so confirm and
    // cancel apply to whatever section the tool holds when pressed.
    HUDPlacementMode::Instance->SetTarget(
        target, false, [this] { ConfirmSection(); }, [this] { CancelSection(); }, nullptr, nullptr);
}

void HUDRoadPlacement::ClearRoadSelection() {
    if (HUDPlacementMode::Instance != nullptr) {
        HUDPlacementMode::Instance->ClearTarget();
    }
}

void HUDRoadPlacement::ConfirmSection() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    if (Tool() != nullptr) {
        Tool()->ConfirmSection();
    }
}

void HUDRoadPlacement::CancelSection() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    if (Tool() != nullptr) {
        Tool()->CancelSection();
    }
}
