#include "hud/HUDResourceBars.h"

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
    if (Instance != this) {
        return;
    }
    for (Bar& bar : m_bars) {
        Bind(bar);
    }
}

void HUDResourceBars::Bind(Bar& bar) {
    bar.m_number.AddUIImage(bar.m_fill.Get());
    bar.m_number.AddUIText(bar.m_text.Get());
}

HUDResourceBars::Bar* HUDResourceBars::BarOf(ResourceType type) {
    const auto* it = std::find(kTypes.begin(), kTypes.end(), type);
    return it != kTypes.end() ? &m_bars[static_cast<size_t>(it - kTypes.begin())] : nullptr;
}

const HUDResourceBars::Bar* HUDResourceBars::BarOf(ResourceType type) const {
    return const_cast<HUDResourceBars*>(this)->BarOf(type);
}

void HUDResourceBars::InitBars() {
    for (Bar& bar : m_bars) {
        bar.m_number.Init(HUDNumber::IncType::VALUEwithMAX, 0.0, 1.0, 0.0);
        bar.m_number.UpdateUI();
    }
}

void HUDResourceBars::SetBarMaximum(ResourceType type, int maximum) {
    if (Bar* bar = BarOf(type)) {
        bar->m_number.MaxSet(std::max(maximum, 0));
        // The count may not move, yet its text and fill show the new range.
        bar->m_number.UpdateUI();
    }
}

void HUDResourceBars::MoveBarTo(ResourceType type, int value, bool instant) {
    if (Bar* bar = BarOf(type)) {
        bar->m_number.ChangeTo(value, instant);
    }
}

void HUDResourceBars::UpdateBars() {
    for (Bar& bar : m_bars) {
        bar.m_number.Update();
    }
}

void HUDResourceBars::SetBarsVisible(bool visible) {
    for (Bar& bar : m_bars) {
        if (platform::GameObject* root = bar.m_root.Get()) {
            root->SetActive(visible);
        }
    }
}

void HUDResourceBars::PlayWarning(ResourceType type) {
    if (Bar* bar = BarOf(type); bar != nullptr && bar->m_warning) {
        bar->m_warning->Restart();
        bar->m_warning->Play();
    }
}

bool HUDResourceBars::IsWarningPlaying(ResourceType type) const {
    const Bar* bar = BarOf(type);
    return bar != nullptr && bar->m_warning && bar->m_warning->IsPlaying();
}

void HUDResourceBars::PlayGain(ResourceType type) {
    if (Bar* bar = BarOf(type); bar != nullptr && bar->m_gain) {
        bar->m_gain->Restart();
        bar->m_gain->Play();
    }
}

void HUDResourceBars::ShowRequirementMet(ResourceType type, bool met) {
    Bar* bar = BarOf(type);
    if (bar == nullptr) {
        return;
    }
    const platform::SpritePtr& fill = met ? m_spriteFillNormal : m_spriteFillWarning;
    if (platform::Image* image = bar->m_fill.Get(); image != nullptr && fill != nullptr) {
        image->SetSprite(fill);
    }
    const platform::SpritePtr& notch = met ? m_spriteNotchNormal : m_spriteNotchWarning;
    platform::RectTransform* rect = bar->m_notch.Get();
    if (auto* image = rect != nullptr ? rect->GetComponent<platform::Image>() : nullptr;
        image != nullptr && notch != nullptr) {
        image->SetSprite(notch);
    }
}

// The full width is the fill's width when its number was bound; a bar without a fill keeps its notch at 0.
void HUDResourceBars::SetNotch(ResourceType type, float ratio) {
    Bar* bar = BarOf(type);
    if (bar == nullptr || !bar->m_notch) {
        return;
    }
    const float clamped = std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f);
    const float width = bar->m_fill ? bar->m_number.StartingWidth() : 0.0f;
    bar->m_notch->SetAnchoredPosition({clamped * width, 0.0f});
}

void HUDResourceBars::ShowStatus(ResourceType type, std::string_view text) {
    Bar* bar = BarOf(type);
    if (bar == nullptr || !bar->m_status) {
        return;
    }
    bar->m_status->SetText(std::string(text));
    SetShown(bar->m_status.Get(), true);
}

void HUDResourceBars::HideStatuses() {
    for (Bar& bar : m_bars) {
        SetShown(bar.m_status.Get(), false);
    }
}

bool HUDResourceBars::ShowDebugLine(ResourceType type) {
    Bar* bar = BarOf(type);
    if (bar == nullptr || !bar->m_debug) {
        return false;
    }
    const bool shown = bar->m_root && bar->m_root->ActiveInHierarchy();
    SetShown(bar->m_debug.Get(), shown);
    return bar->m_debug->GetGameObject()->ActiveInHierarchy();
}

void HUDResourceBars::SetDebugLine(ResourceType type, std::string_view text) {
    if (Bar* bar = BarOf(type); bar != nullptr && bar->m_debug) {
        bar->m_debug->SetText(std::string(text));
    }
}

platform::Transform* HUDResourceBars::IconTransform(ResourceType type) {
    Bar* bar = BarOf(type);
    return bar != nullptr && bar->m_icon ? bar->m_icon->GetTransform() : nullptr;
}
