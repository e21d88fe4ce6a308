/*
 * Runs the HUD of an editing session. Open replaces the ordinary HUD with the overlays and the
 * tile grid, SetTarget puts the options bar over an object and stores the callbacks its buttons
 * run, and Close brings the ordinary HUD back. LateUpdate keeps the bar over its target by
 * projecting the world position onto the canvas. A refund takes icons from an idle pool and lists
 * them as active until they report back through SeekFinished, and Close waits for that list to
 * empty. The expansion label runs as a separate routine and needs no target.
 */
#include "hud/HUDPlacementMode.h"

#include "buildings/Building.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingLevel.h"
#include "core/AudioManager.h"
#include "core/GameContext.h"
#include "hud/HUDManager.h"
#include "hud/UICommand.h"
#include "hud/UIController.h"
#include "hud/UIIconSeek.h"
#include "hud/UIInGameCollect.h"
#include "hud/UIInGameManager.h"
#include "map/Map.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/CardManager.h"
#include "render/CameraController.h"

#include <algorithm>

using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kLookDuration = 1.0f;
// Passed to LookAt as the distance when autoZoom is off, in place of the target's ideal one.
constexpr float kKeepLookDistance = -1.0f;
constexpr float kRefundScaleMin = 0.5f;
constexpr float kRefundScaleMax = 1.0f;
const Vector3 kFloatingTextSpeed{0.0f, 0.3f, 0.0f};
constexpr float kFloatingTextLife = 1.0f;

void SetTextShown(const platform::Ref<platform::Text>& text, bool shown) {
    if (text) {
        text->GetGameObject()->SetActive(shown);
    }
}

} // namespace

void HUDPlacementMode::Awake() {
    SceneSingleton::Awake();
    // An object that is not the singleton stops here, so it builds no icon pool.
    if (Instance != this) {
        return;
    }
    if (m_optionsRoot) {
        m_optionsRect = m_optionsRoot->GetComponent<platform::RectTransform>();
    }
    if (auto* canvas = GetComponentInParent<platform::Canvas>(true)) {
        m_canvasRect = &canvas->Rect();
    }
    SetActive(m_optionsRoot, false);
    m_targetObject.reset();
    if (m_footerTextElement) {
        // Saved now because SetValidPlacement puts this colour back after an invalid spot.
        m_defaultTextColor = m_footerTextElement->GetColor();
    }
    // Filled ahead, so a first refund of up to 10 cards creates no icons; TakeRefundIcon adds more
    // when the pool runs dry.
    for (int i = 0; i < PoolCount; ++i) {
        m_inActiveRefundCards.emplace_back(CreateRefundIcon());
    }
    if (m_expansionFeedbackRoot) {
        m_expansionFeedbackRoot->GetGameObject()->SetActive(false);
    }
}

void HUDPlacementMode::Run(const Callback& callback) {
    if (callback) {
        callback();
    }
}

void HUDPlacementMode::SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void HUDPlacementMode::SetOverlays(bool shown) {
    if (UIController::Instance == nullptr) {
        return;
    }
    for (std::string_view name : {kFooterOverlay, kHeaderOverlay}) {
        if (shown) {
            UIController::Instance->ShowOverlay(name, false);
        } else {
            UIController::Instance->HideOverlay(name, false);
        }
    }
}

void HUDPlacementMode::SetRefundLabelShown(bool shown) {
    SetTextShown(m_shopButtonRefundText, shown);
}

void HUDPlacementMode::SetFooterSprite(const platform::SpritePtr& sprite) {
    if (m_footerImage) {
        m_footerImage->SetSprite(sprite);
    }
}

// Opening and closing.

void HUDPlacementMode::Open(std::string_view footerText, std::string_view headerText,
                            Callback footerCloseCallback, platform::SpritePtr footerSprite) {
    // Clears an invalid mark left by the previous session before the overlays appear.
    SetValidPlacement();
    if (HUDManager::Instance != nullptr) {
        HUDManager::Instance->HideAll(true);
    }
    UpdateHeaderFooter(footerText, headerText, footerSprite);
    m_footerCloseCallback = std::move(footerCloseCallback);
    if (m_footerImage) {
        // UpdateHeaderFooter only swaps the sprite. Whether the image shows at all is decided
        // here, and a null sprite hides it.
        m_footerImage->GetGameObject()->SetActive(footerSprite != nullptr);
    }
    if (Map::Instance != nullptr) {
        Map::Instance->ShowTileGrid();
    }
    SetOverlays(true);
}

void HUDPlacementMode::Close() {
    // While icons are in flight nothing is taken down: the target, grid and overlays stay until a
    // retry finds the active list empty.
    if (!m_activeRefundCards.empty()) {
        // Cancelling first leaves a single pending retry, however often Close is called in the
        // meantime.
        CancelInvoke(this, &HUDPlacementMode::Close);
        Invoke(this, &HUDPlacementMode::Close, kCloseRetryDelay);
        return;
    }
    SetRefundLabelShown(false);
    SetActive(m_optionsRoot, false);
    m_targetObject.reset();
    if (Map::Instance != nullptr) {
        Map::Instance->HideTileGrid();
    }
    if (HUDManager::Instance != nullptr) {
        HUDManager::Instance->ShowDefaultHud();
    }
    SetOverlays(false);
}

// Acts at once even while refund icons fly, where Close would wait for them.
void HUDPlacementMode::Reset() {
    m_targetObject.reset();
    SetActive(m_optionsRoot, false);
    SetRefundLabelShown(false);
    SetOverlays(false);
}

void HUDPlacementMode::UpdateHeaderFooter(std::string_view footerText, std::string_view headerText,
                                          platform::SpritePtr footerSprite) {
    UpdateFooterText(footerText);
    if (m_headerTextElement) {
        m_headerTextElement->SetText(std::string(headerText));
    }
    SetFooterSprite(footerSprite);
}

void HUDPlacementMode::UpdateFooterText(std::string_view footerText) {
    if (m_footerTextElement) {
        m_footerTextElement->SetText(std::string(footerText));
    }
}

// Valid and invalid spot.

void HUDPlacementMode::SetValidPlacement() {
    m_validPlacement = true;
    if (m_invalidTween) {
        // Paused before the colour is restored, so a tween that tints the footer cannot write over
        // it.
        m_invalidTween->Pause();
    }
    if (m_footerTextElement) {
        m_footerTextElement->SetColor(m_defaultTextColor);
    }
    SetActive(m_confirmObject, true);
    SetActive(m_confirmInactiveObject, false);
}

void HUDPlacementMode::SetInvalidPlacement() {
    m_validPlacement = false;
    if (m_invalidTween) {
        // Starts from the beginning on each call, so reporting an invalid spot again replays the
        // tween.
        m_invalidTween->Restart();
        m_invalidTween->Play();
    }
    SetActive(m_confirmObject, false);
    SetActive(m_confirmInactiveObject, true);
}

// The options bar.

void HUDPlacementMode::SetButtonX(const platform::Ref<platform::GameObject>& object, float x) {
    if (!object) {
        return;
    }
    if (auto* rect = object->GetComponent<platform::RectTransform>()) {
        // Only x is replaced; the button keeps the height it was given in the layout.
        rect->SetAnchoredPosition(Vector2(x, rect->AnchoredPosition().y));
    }
}

// Places the buttons around the bar's centre. A road has two, half a spacing to each side: with a
// spacing of 80 they sit at -40 and 40. A building has three places a full spacing apart, at -80,
// 0 and 80 for the same number.
void HUDPlacementMode::LayOutButtons(bool road) {
    if (road) {
        SetButtonX(m_cancelObject, -m_roadSpacing / 2.0f);
        SetButtonX(m_confirmObject, m_roadSpacing / 2.0f);
        return;
    }
    SetButtonX(m_cancelObject, -m_buildingSpacing);
    SetButtonX(m_rotateObject, 0.0f);
    // These share the right-hand place. Confirm and its inactive twin are swapped there by
    // SetValidPlacement and SetInvalidPlacement.
    for (const auto* object : {&m_confirmObject, &m_confirmInactiveObject, &m_deleteObject}) {
        SetButtonX(*object, m_buildingSpacing);
    }
}

// Replaces the previous target and all four of its callbacks. The active confirm button is shown
// whatever the last spot was, so an invalid spot has to be reported with SetInvalidPlacement after
// this call.
void HUDPlacementMode::SetTarget(const TargetObject& targetObject, bool autoZoom, Callback confirmCallback,
                                 Callback cancelCallback, Callback rotateCallback, Callback deleteCallback) {
    m_targetObject = targetObject;
    m_confirmCallback = std::move(confirmCallback);
    m_cancelCallback = std::move(cancelCallback);
    m_rotateCallback = std::move(rotateCallback);
    m_deleteCallback = std::move(deleteCallback);
    LayOutButtons(targetObject.IsRoad());
    SetActive(m_cancelObject, true);
    SetActive(m_confirmObject, true);
    SetActive(m_confirmInactiveObject, false);
    // Rotate and delete are optional: passing a null callback hides the button.
    SetActive(m_rotateObject, m_rotateCallback != nullptr);
    SetActive(m_deleteObject, m_deleteCallback != nullptr);
    // Only stored here; LateUpdate adds it to the projected point when it places the bar.
    m_optionsOffset = targetObject.IsRoad() ? m_roadOffset : m_buildingOffset;
    SetActive(m_optionsRoot, true);
    const platform::Transform* transform = targetObject.GetTransform();
    // Without a transform the camera stays where it is, but the bar and callbacks are still set
    // up.
    if (CameraController::Instance != nullptr && transform != nullptr) {
        CameraController::Instance->LookAt(transform->Position(), false,
                                           autoZoom ? targetObject.IdealLookDist() : kKeepLookDistance,
                                           kLookDuration);
    }
}

// Runs none of the callbacks it drops, so a caller that wants one run must do so first, as the
// click handlers do.
void HUDPlacementMode::ClearTarget() {
    m_confirmCallback = nullptr;
    m_rotateCallback = nullptr;
    m_cancelCallback = nullptr;
    SetActive(m_optionsRoot, false);
    m_targetObject.reset();
}

// Converts a world position to canvas units measured from the canvas centre. Viewport coordinates
// run from 0 to 1, so 0.5 is subtracted before scaling: on a canvas 1000 wide and 600 high, the
// viewport point (0.75, 0.5) becomes (250, 0). Without a camera or canvas the result is the
// centre, (0, 0).
Vector2 HUDPlacementMode::CanvasPoint(Vector3 worldPos) const {
    const platform::Camera* camera = GameContext::MainCamera();
    const platform::RectTransform* canvas = m_canvasRect.Get();
    if (camera == nullptr || canvas == nullptr) {
        return Vector2();
    }
    const Vector3 v = camera->WorldToViewportPoint(worldPos);
    return Vector2((v.x - 0.5f) * canvas->Width(), (v.y - 0.5f) * canvas->Height());
}

// Repeated every frame because both the camera and the target can move. When the target has no
// transform, the bar stays at its last place.
void HUDPlacementMode::LateUpdate() {
    if (!m_targetObject || !m_optionsRoot) {
        return;
    }
    const platform::Transform* target = m_targetObject->GetTransform();
    if (target == nullptr) {
        return;
    }
    const Vector2 point = CanvasPoint(target->Position()) + m_optionsOffset;
    m_optionsRoot->GetTransform()->SetLocalPosition(Vector3(point.x, point.y, 0.0f));
}

// Buttons.

void HUDPlacementMode::ConfirmClicked() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    // The callback runs while the target is still set, so it can read Target(). The clear that
    // follows also drops any target the callback sets.
    Run(m_confirmCallback);
    ClearTarget();
}

void HUDPlacementMode::CancelClicked() {
    Run(m_cancelCallback);
    ClearTarget();
}

// Keeps the target and the bar, so the object can be turned several times before it is confirmed.
void HUDPlacementMode::RotateClicked() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    Run(m_rotateCallback);
}

void HUDPlacementMode::DeleteClicked() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    // The target is not cleared here; the delete callback decides what becomes of it.
    Run(m_deleteCallback);
}

void HUDPlacementMode::FooterCloseClicked() {
    // A callback takes the place of Close, so it has to close the HUD itself if that is wanted.
    if (m_footerCloseCallback) {
        m_footerCloseCallback();
        return;
    }
    Close();
}

// The expansion feedback label.

void HUDPlacementMode::SetExpansionTarget(Vector3 target, std::string_view text, bool popFeedback) {
    // Ends the previous label's routine, so two of them never move the same root. It stops every
    // routine of this object, which matters if another one is ever added.
    StopAllRoutines();
    // The text is copied because the routine outlives this call and a view could dangle.
    StartRoutine(ExpansionFeedback(target, std::string(text), popFeedback));
}

platform::Routine HUDPlacementMode::ExpansionFeedback(Vector3 target, std::string text, bool popFeedback) {
    platform::RectTransform* root = m_expansionFeedbackRoot.Get();
    if (root == nullptr) {
        co_return;
    }
    root->GetGameObject()->SetActive(true);
    SetTextShown(m_expansionFeedbackText, !popFeedback);
    SetTextShown(m_expansionPopFeedbackText, popFeedback);
    SetTextShown(m_popText, popFeedback);
    // In pop mode the message goes to m_popText, while m_expansionPopFeedbackText is shown with
    // the text it already has.
    const platform::Ref<platform::Text>& shown = popFeedback ? m_popText : m_expansionFeedbackText;
    if (shown) {
        shown->SetText(text);
    }
    // The first tween sets how long the label stays, so a longer one later in the list is cut off
    // when the root is hidden. The default applies when the list is empty or its first entry is
    // gone.
    float duration = kDefaultFeedbackDuration;
    if (!m_expansionTweens.empty() && m_expansionTweens.front()) {
        duration = m_expansionTweens.front()->TotalDuration();
    }
    for (const platform::Ref<platform::TweenAnimation>& tween : m_expansionTweens) {
        if (tween) {
            tween->Restart();
        }
    }
    // The position is set before each wait, so the label is in place from its first frame and
    // stays over the spot as the camera moves. With a duration of 2 s and frames of 0.5 s it is
    // placed four times, then hidden on the next resume.
    for (float elapsed = 0.0f; elapsed < duration;) {
        elapsed += platform::Time::DeltaTime();
        const Vector2 point = CanvasPoint(target);
        root->GetTransform()->SetLocalPosition(Vector3(point.x, point.y, 0.0f));
        co_await platform::NextFrame{};
    }
    root->GetGameObject()->SetActive(false);
}

// Texts over the city.

void HUDPlacementMode::ShowFloatingText(Vector3 worldPos, std::string_view richText) {
    if (UIInGameManager::Instance == nullptr || m_floatingTextPrefab.empty()) {
        return;
    }
    UIInGameManager::Instance->SpawnText(m_floatingTextPrefab, GetGameObject(), richText, worldPos,
                                         kFloatingTextSpeed, kFloatingTextLife);
}

// The old command bar never shows, so hiding it only clears its flag.
void HUDPlacementMode::HideCommandBar() {
    UICommand::Hide();
}

// The refund display.

UIIconSeek* HUDPlacementMode::CreateRefundIcon() {
    // Prefers the template and falls back to a plain icon when the template is unnamed, unknown or
    // lacks the component, so a missing asset does not stop a refund.
    platform::GameObject* object = nullptr;
    if (!m_refundPrefab.empty() && platform::TemplateLibrary::Has(m_refundPrefab)) {
        object = platform::Instantiate(m_refundPrefab, GetTransform());
    }
    UIIconSeek* icon = object != nullptr ? object->GetComponent<UIIconSeek>() : nullptr;
    if (icon == nullptr) {
        if (object != nullptr) {
            platform::Log::Error("HUDPlacementMode: refund template " + m_refundPrefab +
                                 " has no UIIconSeek");
            // The unusable instance is already a child of this object and would otherwise stay in
            // the scene.
            platform::Destroy(object);
        }
        icon = UIIconSeek::CreatePlain(GetTransform());
    }
    // Idle icons are kept inactive; DeployRefund activates them when they are needed.
    icon->GetGameObject()->SetActive(false);
    return icon;
}

UIIconSeek* HUDPlacementMode::TakeRefundIcon() {
    // Icons destroyed elsewhere leave empty references, which must go before the last entry is
    // handed out.
    std::erase_if(m_inActiveRefundCards, [](const platform::Ref<UIIconSeek>& icon) { return !icon; });
    if (m_inActiveRefundCards.empty()) {
        m_inActiveRefundCards.emplace_back(CreateRefundIcon());
    }
    UIIconSeek* icon = m_inActiveRefundCards.back().Get();
    m_inActiveRefundCards.pop_back();
    return icon;
}

// Hides the options bar and sends one icon per card of the building's price to the seek anchor.
// The refund label appears even when no cards are due, and stays until Close or Reset.
void HUDPlacementMode::DeployRefund(Building& building) {
    SetActive(m_optionsRoot, false);
    SetRefundLabelShown(true);
    const BuildingLevel* level = building.m_buildingData != nullptr
                                     ? building.m_buildingData->GetBuildingLevel(building.m_level)
                                     : nullptr;
    if (level == nullptr || level->m_cost.m_priceCards <= 0) {
        return;
    }
    const platform::Color border =
        CardManager::Instance != nullptr
            ? CardManager::Instance->GetRarityColor(building.m_buildingData->m_entityRarity)
            : platform::Color::White();
    const Vector3 origin = building.GetTransform()->Position();
    // Held as a reference rather than a raw this, since an icon may finish after the HUD is
    // destroyed; the callback then does nothing.
    const platform::Ref<HUDPlacementMode> self(this);
    for (int i = 0; i < level->m_cost.m_priceCards; ++i) {
        UIIconSeek* icon = TakeRefundIcon();
        // Scatters the icons on the ground plane so they don't start in one spot: a spread of 2 in
        // x gives offsets from -2 to 2, and the height is unchanged.
        const Vector3 start =
            origin + Vector3(platform::Random::Range(-m_refundRandomSpread.x, m_refundRandomSpread.x), 0.0f,
                             platform::Random::Range(-m_refundRandomSpread.z, m_refundRandomSpread.z));
        icon->GetGameObject()->SetActive(true);
        icon->Setup(level->m_icon, m_seekAnchor.Get(), start,
                    [self](UIIconSeek& seek) {
                        if (self) {
                            self->SeekFinished(seek);
                        }
                    })
            .SetBorderColor(border)
            .ScaleUp(kRefundScaleMin, kRefundScaleMax)
            .ScaleDown(kRefundScaleMin, kRefundScaleMax)
            .Deploy();
        // From here until SeekFinished removes it, this icon holds back Close.
        m_activeRefundCards.emplace_back(icon);
    }
}

void HUDPlacementMode::SeekFinished(UIIconSeek& icon) {
    // An icon must be in the idle list only once, or two refund cards could be given the same one.
    // A second report for it therefore adds nothing.
    const bool idle = std::any_of(m_inActiveRefundCards.begin(), m_inActiveRefundCards.end(),
                                  [&](const platform::Ref<UIIconSeek>& ref) { return ref.Get() == &icon; });
    if (!idle) {
        m_inActiveRefundCards.emplace_back(&icon);
    }
    // Once the last entry is gone, the next retry of Close goes through.
    std::erase_if(m_activeRefundCards,
                  [&](const platform::Ref<UIIconSeek>& ref) { return ref.Get() == &icon; });
}
