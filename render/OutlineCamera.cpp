#include "render/OutlineCamera.h"

#include "platform/render/Renderer.h"
#include "services/GameTime.h"

#include <algorithm>

void OutlineCamera::AddRenderer(platform::Renderer* renderer, int outlineIndex) {
    if (renderer == nullptr || outlineIndex < 0 || outlineIndex >= kNumChannels) {
        return;
    }
    for (Entry& entry : m_entries) {
        if (entry.Target.Get() == renderer) {
            entry.Channel = outlineIndex;
            m_active = true;
            return;
        }
    }
    m_entries.push_back({renderer, outlineIndex});
    m_active = true;
}

void OutlineCamera::RemoveRenderer(platform::Renderer* renderer) {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [renderer](const Entry& entry) {
        return entry.Target.Get() == renderer;
    });
    if (found == m_entries.end()) {
        return;
    }
    m_entries.erase(found);
    if (RendererCount() == 0) {
        Reset();
    }
}

void OutlineCamera::Reset() {
    m_entries.clear();
    m_active = false;
}

void OutlineCamera::SetDimming(bool enabled) {
    if (!enabled) {
        m_outsideAlpha = 1.0f;
        return;
    }
    const platform::ImageEffectSettings* effect =
        GameTime::Instance != nullptr ? GameTime::Instance->ImageEffect() : nullptr;
    const float bloom = effect != nullptr ? effect->BloomIntensity : 0.0f;
    m_outsideAlpha = 1.0f - 0.5f * (1.0f - bloom);
}

int OutlineCamera::RendererCount() const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& entry) {
        return static_cast<bool>(entry.Target);
    }));
}

int OutlineCamera::GetChannel(const platform::Renderer* renderer) const {
    for (const Entry& entry : m_entries) {
        if (entry.Target.Get() == renderer) {
            return entry.Channel;
        }
    }
    return -1;
}
