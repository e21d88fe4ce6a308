/*
 * Builds a row of command buttons for one building and turns their clicks into calls on the
 * building or the placement. _Show stores the building, rebuilds the buttons and swaps the
 * time-of-day HUD out; each button's handler carries its command type into ButtonClicked. Hiding
 * clears the shared Visible flag and brings that HUD back, while the buttons and the building
 * reference stay until the next _Show. UpdateTracking moves the command root over the building and
 * depends on the offset that ComputeUiOffset refreshes at Awake and on orientation changes.
 */
#include "hud/UICommand.h"

#include "buildings/Building.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingPlacement.h"
#include "core/AudioManager.h"
#include "core/GameContext.h"
#include "core/Tween.h"
#include "hud/HUDManager.h"
#include "hud/OrientationController.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <string>

using platform::Vector2;
using platform::Vector3;

void UICommand::Awake() {
    SceneSingleton::Awake();
    // A second bar stops here, so it never subscribes to orientation changes; OnDestroy makes the
    // same test before unsubscribing.
    if (Instance != this) {
        return;
    }
    if (platform::Transform* root = m_commandRoot.Get()) {
        m_baseRect = root->GetGameObject()->GetComponent<platform::RectTransform>();
    }
    if (auto* canvas = GetComponentInParent<platform::Canvas>(true)) {
        m_canvasRect = &canvas->Rect();
    }
    ComputeUiOffset();
    // The handler holds a Ref and tests it, because the event can outlive this component and a raw
    // this would then dangle.
    const platform::Ref<UICommand> self(this);
    m_orientationToken = OrientationController::OnOrientationChanged.Subscribe([self](ScreenOrientation) {
        if (self) {
            self->ComputeUiOffset();
        }
    });
}

void UICommand::Start() {
    Visible = false;
}

void UICommand::OnDestroy() {
    // Tested before the base OnDestroy runs, while Instance can still tell the subscribed bar from
    // a duplicate.
    if (Instance == this) {
        OrientationController::OnOrientationChanged.Unsubscribe(m_orientationToken);
    }
    SceneSingleton::OnDestroy();
}

Building* UICommand::GetBuilding() const {
    return m_building.Get();
}

void UICommand::ComputeUiOffset() {
    const platform::RectTransform* canvas = m_canvasRect.Get();
    // Half the canvas size, the distance from its corner to its centre: a 1080 by 1920 canvas
    // gives (540, 960). Without a canvas the offset is a default vector.
    m_uiOffset = canvas != nullptr ? Vector2(canvas->Width() / 2.0f, canvas->Height() / 2.0f) : Vector2();
}

void UICommand::Hide() {
    _Hide();
}

void UICommand::_Hide() {
    // Returning early when already hidden keeps repeated Hide calls from switching the time-of-day
    // HUD back on after something else has turned it off.
    if (!Visible) {
        return;
    }
    Visible = false;
    if (HUDManager::Instance != nullptr) {
        HUDManager::Instance->EnableHUDTimeOfDay(true);
    }
}

void UICommand::Show(Building* building) {
    if (Instance != nullptr) {
        Instance->_Show(building);
    }
}

void UICommand::_Show(Building* building) {
    m_building = building;
    // The old buttons must go before new ones are added, or ButtonReposition would count both sets
    // when it centres the row.
    ClearButtons();
    Visible = true;
    if (HUDManager::Instance != nullptr) {
        HUDManager::Instance->EnableHUDTimeOfDay(false);
    }
    AddButton(m_iconOk, "Ok", CurrencyType::None, 0, CommandType::Ok);
    // A building that has not landed before gets no Cancel, so its row holds two buttons instead
    // of three.
    if (building != nullptr && building->HasLandedBefore()) {
        AddButton(m_iconCancel, "Cancel", CurrencyType::None, 0, CommandType::Cancel);
    }
    AddButton(m_iconDelete, "Delete", CurrencyType::None, 0, CommandType::Delete);
    ButtonReposition();
    if (Info && building != nullptr) {
        const std::string title =
            building->m_buildingData != nullptr ? building->m_buildingData->m_title : "";
        Info->SetText(title + "  Level " + std::to_string(building->m_level));
    }
}

void UICommand::ClearButtons() {
    for (CommandButton& button : Buttons) {
        if (button.go) {
            platform::Destroy(button.go.Get());
        }
    }
    Buttons.clear();
}

void UICommand::AddButton(const platform::SpritePtr& icon, const std::string& text, CurrencyType currencyType,
                          int buyPrice, CommandType commandType) {
    // A missing template skips the button without adding an entry, so the row is later centred
    // over the buttons that do exist.
    if (prefButton.empty() || !platform::TemplateLibrary::Has(prefButton)) {
        platform::Log::Error("UICommand: no button template " + prefButton);
        return;
    }
    platform::GameObject* object = platform::Instantiate(prefButton, GetTransform());
    object->GetTransform()->SetLocalScale(Vector3::One());
    object->GetTransform()->SetLocalPosition(Vector3::Zero());
    Buttons.emplace_back(object, text, icon, currencyType, buyPrice);
    if (auto* button = object->GetComponent<platform::Button>()) {
        const platform::Ref<UICommand> self(this);
        // Listeners already on the instantiated button are dropped, so a click runs this command
        // alone.
        button->OnClick().Clear();
        button->OnClick().Subscribe([self, commandType] {
            if (self) {
                self->ButtonClicked(commandType);
            }
        });
    }
}

void UICommand::ButtonReposition() {
    const auto n = static_cast<float>(Buttons.size());
    for (size_t i = 0; i < Buttons.size(); ++i) {
        platform::GameObject* object = Buttons[i].go.Get();
        if (object == nullptr) {
            continue;
        }
        // Centres the row on x = 0: three buttons land at -120, 0 and 120, two at -60 and 60.
        const float x = -(n - 1.0f) * kButtonStep / 2.0f + static_cast<float>(i) * kButtonStep;
        object->GetTransform()->SetLocalPosition(Vector3(x, kButtonStartY, 0.0f));
        if (Tween* tween =
                Tween::TransformLocalPosition(object, kButtonTweenTime, Vector3(x, kButtonEndY, 0.0f))) {
            // Delays grow from left to right, so three buttons start rising at 0, 0.1 and 0.2
            // seconds.
            tween->m_delay = static_cast<float>(i) * kButtonTweenStagger;
        }
    }
}

void UICommand::ButtonClicked(CommandType ct) {
    AudioManager::SoundPlay(kClickClip);
    BuildingPlacement* placement = BuildingPlacement::Instance;
    Building* building = m_building.Get();
    switch (ct) {
    case CommandType::Ok:
        // If the building cannot land where it is, Ok does nothing beyond the click sound and the
        // bar stays up for another try.
        if (building != nullptr && building->Landable()) {
            Hide();
            if (placement != nullptr) {
                placement->DeselectAndLandBuilding();
            }
        }
        break;
    case CommandType::Cancel:
        // The bar is hidden even when there is no placement to act on, unlike Ok, which first
        // needs a landable building.
        Hide();
        if (placement != nullptr) {
            placement->DeselectBuilding(false);
        }
        break;
    case CommandType::Rotate:
        if (building != nullptr) {
            building->Rotate90(1);
        }
        break;
    case CommandType::Delete:
        Hide();
        if (placement != nullptr) {
            placement->DeselectAndDespawnBuilding();
        }
        break;
    }
}

// Only result 0 hides the bar; any other value just plays the click.
void UICommand::MessageBoxResultUpgradeCancel(int result) {
    AudioManager::SoundPlay(kClickClip);
    if (result == 0) {
        Hide();
    }
}

void UICommand::UpdateTracking() {
    const Building* building = m_building.Get();
    const platform::Camera* camera = GameContext::MainCamera();
    const platform::RectTransform* canvas = m_canvasRect.Get();
    platform::Transform* root = m_commandRoot.Get();
    // Any of the four may be gone by now, since the references are looked up on each call; the
    // root then keeps its last position.
    if (building == nullptr || camera == nullptr || canvas == nullptr || root == nullptr) {
        return;
    }
    const Vector3 v = camera->WorldToViewportPoint(building->GetTransform()->Position());
    // Viewport coordinates run from 0 to 1 from the bottom left, while the root is placed from the
    // canvas centre. On a 1080 by 1920 canvas, (0.5, 0.5) becomes (540, 960), and subtracting the
    // offset gives (0, 0) before m_buildingOffset is added.
    const Vector2 point =
        Vector2(v.x * canvas->Width(), v.y * canvas->Height()) - m_uiOffset + m_buildingOffset;
    root->SetLocalPosition(Vector3(point.x, point.y, 0.0f));
}

platform::Routine UICommand::TweenMov(platform::RectTransform* rect, Vector2 startPos, Vector2 endPos,
                                      float duration, float startDelay) {
    // The coroutine spans frames, so the rect is held by Ref and tested again after each wait; if
    // it is destroyed meanwhile, the slide simply ends.
    const platform::Ref<platform::RectTransform> target(rect);
    if (startDelay > 0.01f) {
        co_await platform::Seconds{startDelay};
    }
    if (!target) {
        co_return;
    }
    target->SetAnchoredPosition(startPos);
    // Clamping keeps a long last frame from overshooting: at 0.25 s of a 0.2 s slide the ratio
    // 1.25 becomes 1. A zero or negative duration skips the loop, and the line after it sets the
    // end position.
    for (float elapsed = 0.0f; elapsed < duration;) {
        co_await platform::NextFrame{};
        if (!target) {
            co_return;
        }
        elapsed += platform::Time::DeltaTime();
        target->SetAnchoredPosition(
            Vector2::Lerp(startPos, endPos, platform::Mathf::Clamp01(elapsed / duration)));
    }
    target->SetAnchoredPosition(endPos);
}
