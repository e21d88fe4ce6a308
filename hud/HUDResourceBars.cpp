/*
 * Turns the economy's stock and status notices into changes on the bars, then refreshes the bars
 * once a frame. StockChanged hands a bar's number its new maximum and target, and LateUpdate steps
 * that number. The two also meet at the warning tween: StockChanged starts it on a debit, and
 * while it plays LateUpdate leaves that bar's sprites and colour alone. Awake has to bind the
 * images and texts first, because the notch is placed by the starting width the number holds.
 */
#include "hud/HUDResourceBars.h"

#include "buildings/Resource.h"
#include "core/Session.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

void SetShown(platform::Component* part, bool shown) {
    if (part != nullptr) {
        part->GetGameObject()->SetActive(shown);
    }
}

} // namespace

void HUDResourceBars::Awake() {
    SceneSingleton::Awake();
    // A second copy that did not become the singleton stops here, with its bars unbound.
    if (Instance != this) {
        return;
    }
    for (Bar& bar : m_bars) {
        Bind(bar);
        bar.m_number.Init(HUDNumber::IncType::VALUEwithMAX, 0.0, 1.0, 0.0);
        bar.m_number.UpdateUI();
    }
}

void HUDResourceBars::Bind(Bar& bar) {
    bar.m_number.AddUIImage(bar.m_fill.Get());
    bar.m_number.AddUIText(bar.m_text.Get());
}

HUDResourceBars::Bar* HUDResourceBars::BarOf(ResourceType type) {
    // The position in kTypes is also the index into m_bars, so both must keep the same order and
    // length: Food is found at 1 and gives m_bars[1].
    const auto* it = std::find(kTypes.begin(), kTypes.end(), type);
    return it != kTypes.end() ? &m_bars[static_cast<size_t>(it - kTypes.begin())] : nullptr;
}

const HUDResourceBars::Bar* HUDResourceBars::BarOf(ResourceType type) const {
    return const_cast<HUDResourceBars*>(this)->BarOf(type);
}

void HUDResourceBars::StockChanged(ResourceType type, StockChange change) {
    Bar* bar = BarOf(type);
    const Resource* resource = Resource::Instance;
    if (bar == nullptr || resource == nullptr) {
        return;
    }
    if (change == StockChange::Debited) {
        Play(bar->m_warning.Get());
    }
    // A negative capacity counts as 0, so the number never gets a maximum below zero.
    const double maximum = std::max(resource->GetCapacity(type), 0);
    if (bar->m_number.Max() != maximum) {
        bar->m_number.MaxSet(maximum);
        // The count may not move, yet its text and fill show the new range.
        bar->m_number.UpdateUI();
    }
    // The two tests overlap on purpose of the enum: CreditedAtOnce jumps and plays the gain,
    // Jumped only jumps, and Credited plays the gain without the jump.
    const bool jump = change == StockChange::Jumped || change == StockChange::CreditedAtOnce;
    bar->m_number.ChangeTo(resource->GetLevel(type), jump);
    if (change == StockChange::Credited || change == StockChange::CreditedAtOnce) {
        Play(bar->m_gain.Get());
    }
}

void HUDResourceBars::StatusChanged() {
    const Resource* resource = Resource::Instance;
    for (size_t i = 0; i < m_bars.size(); ++i) {
        Bar& bar = m_bars[i];
        if (!bar.m_status) {
            continue;
        }
        // One branch is a temporary, so the whole expression is one; binding it to a const
        // reference keeps the string alive until the end of the loop body.
        const std::string& text = resource != nullptr ? resource->StatusText(kTypes[i]) : std::string();
        if (!text.empty()) {
            bar.m_status->SetText(text);
        }
        SetShown(bar.m_status.Get(), !text.empty());
    }
}

void HUDResourceBars::LateUpdate() {
    const Session& session = Session::Current();
    if (session.IsTitleScreen() || session.IsGameIntro()) {
        SetBarsVisible(false);
        return;
    }
    const Resource* resource = Resource::Instance;
    if (resource == nullptr) {
        return;
    }
    for (size_t i = 0; i < m_bars.size(); ++i) {
        Bar& bar = m_bars[i];
        const ResourceType type = kTypes[i];
        bar.m_number.Update();
        // Sprites and colour wait until the warning ends, as writing them during the flash would
        // fight the tween. The number and the notch keep moving meanwhile.
        if (!IsWarningPlaying(type)) {
            ShowRequirementMet(bar, resource->HaveRequired(type));
            ShowColor(bar, resource->GetColor(type));
        }
        SetNotch(bar, resource->NotchRatio(type));
        if (ShowDebugLine(bar)) {
            bar.m_debug->SetText(resource->DebugLine(type));
        }
    }
}

void HUDResourceBars::SetBarsVisible(bool visible) {
    for (Bar& bar : m_bars) {
        if (platform::GameObject* root = bar.m_root.Get()) {
            root->SetActive(visible);
        }
    }
}

void HUDResourceBars::Play(platform::TweenAnimation* animation) {
    if (animation != nullptr) {
        // Restarting first lets a second debit during a running warning show a full flash again.
        animation->Restart();
        animation->Play();
    }
}

bool HUDResourceBars::IsWarningPlaying(ResourceType type) const {
    const Bar* bar = BarOf(type);
    // A bar without a warning tween answers false, so its look is refreshed every frame.
    return bar != nullptr && bar->m_warning && bar->m_warning->IsPlaying();
}

void HUDResourceBars::ShowRequirementMet(Bar& bar, bool met) {
    const platform::SpritePtr& fill = met ? m_spriteFillNormal : m_spriteFillWarning;
    // A missing sprite leaves the image as it is instead of blanking it.
    if (platform::Image* image = bar.m_fill.Get(); image != nullptr && fill != nullptr) {
        image->SetSprite(fill);
    }
    const platform::SpritePtr& notch = met ? m_spriteNotchNormal : m_spriteNotchWarning;
    platform::RectTransform* rect = bar.m_notch.Get();
    if (auto* image = rect != nullptr ? rect->GetComponent<platform::Image>() : nullptr;
        image != nullptr && notch != nullptr) {
        image->SetSprite(notch);
    }
}

// The HUD is built before the economy, so the fill takes its resource's colour here; the warning flash is
// re-aimed to start from it, or it would end on the colour the fill had when it was built.
void HUDResourceBars::ShowColor(Bar& bar, platform::Color color) {
    platform::Image* fill = bar.m_fill.Get();
    // Leaving on an equal colour keeps the tween from being re-aimed every frame.
    if (fill == nullptr || fill->GetColor() == color) {
        return;
    }
    fill->SetColor(color);
    if (platform::TweenAnimation* warning = bar.m_warning.Get(); warning != nullptr) {
        for (const platform::TweenAnimationEntry& entry : warning->Entries()) {
            // The end value goes back in unchanged; only the start moves.
            warning->ChangeEndValue(entry.Id, entry.EndValue, true);
        }
    }
}

// The full width is the fill's width when its number was bound; a bar without a fill keeps its notch at 0.
void HUDResourceBars::SetNotch(Bar& bar, float ratio) {
    if (!bar.m_notch) {
        return;
    }
    // NaN is caught first because std::clamp would pass it through. On a fill 200 wide, a ratio of
    // 0.25 puts the notch at 50 and a ratio of 1.4 at 200.
    const float clamped = std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f);
    const float width = bar.m_fill ? bar.m_number.StartingWidth() : 0.0f;
    bar.m_notch->SetAnchoredPosition({clamped * width, 0.0f});
}

bool HUDResourceBars::ShowDebugLine(Bar& bar) {
    if (!bar.m_debug) {
        return false;
    }
    const bool shown = bar.m_root && bar.m_root->ActiveInHierarchy();
    SetShown(bar.m_debug.Get(), shown);
    // Asks for the real state after switching, since an inactive parent can still hide the line;
    // the caller then skips building its text.
    return bar.m_debug->GetGameObject()->ActiveInHierarchy();
}

platform::Transform* HUDResourceBars::IconTransform(ResourceType type) {
    Bar* bar = BarOf(type);
    return bar != nullptr && bar->m_icon ? bar->m_icon->GetTransform() : nullptr;
}
