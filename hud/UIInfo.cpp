/*
 * Runs one marker's bubble as a small state machine. The show and hide calls only describe the
 * wanted bubble; Request drops repeats and Apply either starts a shrink or, when nothing is on
 * screen, shows the bubble growing. Update advances the tween each frame, and the end of a shrink
 * hides the object and applies whatever is wanted by then. Requests made during a shrink therefore
 * overwrite one another, and only the last one appears.
 */
#include "hud/UIInfo.h"

#include "buildings/Building.h"
#include "buildings/Resource.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicles/Vehicle.h"

#include <utility>

namespace {

// The parts are optional: an unset reference is skipped, so a bare marker without child graphics
// still works. The two helpers below follow the same rule.
template <class T>
void SetShown(const platform::Ref<T>& part, bool shown) {
    if (T* component = part.Get()) {
        component->GetGameObject()->SetActive(shown);
    }
}

template <class T>
void SetScale(const platform::Ref<T>& part, platform::Vector3 scale) {
    if (T* component = part.Get()) {
        component->GetTransform()->SetLocalScale(scale);
    }
}

void SetSprite(const platform::Ref<platform::Image>& image, platform::SpritePtr sprite) {
    if (platform::Image* target = image.Get()) {
        target->SetSprite(std::move(sprite));
    }
}

} // namespace

// Each Init clears the other kind of owner, so a marker never reports both a building and a
// vehicle.
void UIInfo::Init(std::string_view name, int level, Building* owner) {
    building = owner;
    vehicle = nullptr;
    Setup(name, level);
}

void UIInfo::Init(std::string_view name, int level, Vehicle* owner) {
    vehicle = owner;
    building = nullptr;
    Setup(name, level);
}

// Returns the marker to a blank, hidden state, whatever it showed before.
void UIInfo::Setup(std::string_view name, int level) {
    SetShown(groupInfo, false);
    SetShown(groupProgress, false);
    if (platform::CanvasGroup* progress = groupProgress.Get()) {
        progress->SetAlpha(1.0f);
    }
    if (platform::Image* bar = Progress.Get(); bar != nullptr && Resource::Instance != nullptr) {
        bar->SetColor(Resource::Instance->GetColor(ResourceType::Power));
    }
    SetShown(groupCollect, false);
    SetShown(groupStatus, false);
    SetShown(groupExtraShift, false);
    if (platform::Text* text = Name.Get()) {
        text->SetText(std::string(name));
    }
    if (platform::Text* text = Level.Get()) {
        text->SetText("Level " + std::to_string(level));
    }
    // Starts at the small scale, so the first grow begins from there.
    SetScale(groupInteractItems, m_outScale);
    SetScale(groupExtraShift, m_outScale);
    // Forgetting the old request matters: otherwise asking again for the same bubble would count
    // as a repeat and leave the marker hidden.
    m_requested = Requested{};
    m_tween = Tween::Idle;
    GetGameObject()->SetActive(false);
}

void UIInfo::ShowStatus(platform::SpritePtr icon) {
    Request({Group::Status, std::move(icon), Background::Button, nullptr});
}

void UIInfo::HideStatusIcon() {
    // Withdraws only its own kind of bubble. If a collect bubble has since been requested,
    // clearing the status must not remove it.
    if (m_requested.group == Group::Status) {
        Request({});
    }
}

void UIInfo::ShowCollectIcon(platform::SpritePtr icon) {
    Request({Group::Collect, std::move(icon), Background::Button, nullptr});
}

void UIInfo::ShowCollectIcon_ThoughtBubble(platform::SpritePtr icon, platform::SpritePtr sub) {
    Request({Group::Collect, std::move(icon), Background::Bubble, std::move(sub)});
}

void UIInfo::HideCollectIcon() {
    if (m_requested.group == Group::Collect) {
        Request({});
    }
}

void UIInfo::OnButtonCollect() {
    if (m_onCollect) {
        m_onCollect();
    }
}

void UIInfo::Request(Requested request) {
    // Callers may repeat a request freely; an equal one does not restart the animation.
    if (request == m_requested) {
        return;
    }
    m_requested = std::move(request);
    Apply();
}

// A visible bubble always shrinks first; what shows next is decided when the shrink ends.
void UIInfo::Apply() {
    // Tests the whole hierarchy, so under a switched-off parent the new bubble is set up directly,
    // without waiting for a shrink. A request during a running shrink restarts it from the current
    // scale with the full duration.
    if (GetGameObject()->ActiveInHierarchy()) {
        StartTween(Tween::Shrinking, m_outScale);
        return;
    }
    if (m_requested.group == Group::None) {
        m_tween = Tween::Idle;
        GetGameObject()->SetActive(false);
        return;
    }
    ShowRequested();
}

// Sprites are swapped only here, when the old bubble is no longer on screen, so its picture does
// not change while it shrinks.
void UIInfo::ShowRequested() {
    const bool collect = m_requested.group == Group::Collect;
    if (collect) {
        SetSprite(CollectIcon, m_requested.iconSprite);
        SetSprite(CollectDialog, m_requested.background == Background::Bubble ? m_thoughtBubbleSprite
                                                                              : m_speachBubbleSprite);
        SetSprite(SubIcon, m_requested.subSprite);
        // A collect bubble without a second sprite must hide the one a previous thought bubble may
        // have left.
        SetShown(SubIcon, m_requested.subSprite != nullptr);
    } else {
        SetSprite(StatusIcon, m_requested.iconSprite);
    }
    SetShown(groupCollect, collect);
    SetShown(groupStatus, !collect);
    GetGameObject()->SetActive(true);
    StartTween(Tween::Growing, m_inScale);
}

void UIInfo::OnInteractTweenFinished() {
    // Must come before Apply, which would otherwise see an active marker and start another shrink
    // instead of showing the new bubble.
    GetGameObject()->SetActive(false);
    if (m_requested.group != Group::None) {
        Apply();
    }
}

bool UIInfo::IsCollectShown() const {
    return groupCollect && groupCollect->GetGameObject()->ActiveInHierarchy();
}

Building* UIInfo::GetBuilding() const {
    return building.Get();
}

Vehicle* UIInfo::GetVehicle() const {
    return vehicle.Get();
}

std::string UIInfo::NameText() const {
    return Name ? Name->GetText() : std::string();
}

std::string UIInfo::LevelText() const {
    return Level ? Level->GetText() : std::string();
}

// Grows and shrinks start from where the group stands, so an interrupted one carries on smoothly.
void UIInfo::StartTween(Tween tween, platform::Vector3 to) {
    m_tween = tween;
    m_tweenTime = 0.0f;
    m_tweenFrom = groupInteractItems ? groupInteractItems->GetTransform()->LocalScale() : m_outScale;
    m_tweenTo = to;
}

void UIInfo::Update() {
    if (m_tween == Tween::Idle) {
        return;
    }
    // Unscaled time keeps bubbles moving when game time is slowed or stopped.
    m_tweenTime += platform::Time::UnscaledDeltaTime();
    // Progress runs from 0 to 1: with a duration of 0.2, 0.05 seconds in gives 0.25. A duration of
    // zero or less finishes on the first update.
    const float t =
        m_interactDuration > 0.0f ? platform::Mathf::Clamp01(m_tweenTime / m_interactDuration) : 1.0f;
    const platform::Ease curve = m_tween == Tween::Growing ? m_inCurve : m_outCurve;
    // Unclamped because the back ease used for growing passes 1 before settling, and clamping
    // would cut off that overshoot. When shrinking from 1 to 0.01, progress 0.25 eases to 0.0625,
    // a scale of about 0.94.
    SetScale(groupInteractItems,
             platform::Vector3::LerpUnclamped(m_tweenFrom, m_tweenTo, platform::Easing::Evaluate(curve, t)));
    if (t < 1.0f) {
        return;
    }
    const bool shrunk = m_tween == Tween::Shrinking;
    // Set to idle before the handler runs, since the handler may start the next grow and this
    // would cancel it.
    m_tween = Tween::Idle;
    if (shrunk) {
        OnInteractTweenFinished();
    }
}
