#pragma once

#include "buildings/ResourceHudPort.h"
#include "buildings/ResourceType.h"
#include "hud/HUDNumber.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"

#include <array>
#include <string_view>

namespace platform {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
class TweenAnimation;
} // namespace platform

// The power, food and roads bars of the HUD as the economy drives them: each bar's animated number, its
// warning and gain animations, its requirement notch with the met / not-met look, its status and debug
// lines, and the icon that collected rewards fly to. A scene singleton; the only owner of the bars' state.
class HUDResourceBars
    : public platform::SceneSingleton<HUDResourceBars, platform::Component, ResourceHudPort> {
public:
    // Editor references of one bar: set them before the object is first activated (numbers bind on waking).
    struct Bar {
        platform::Ref<platform::GameObject> m_root;
        platform::Ref<platform::Image> m_fill;
        platform::Ref<platform::Text> m_text;
        platform::Ref<platform::RectTransform> m_notch;
        platform::Ref<platform::Image> m_icon;
        // On the fill: played on a debit; on the icon: played on a credit.
        platform::Ref<platform::TweenAnimation> m_warning;
        platform::Ref<platform::TweenAnimation> m_gain;
        platform::Ref<platform::Text> m_status;
        // Absent unless the content wants debug lines.
        platform::Ref<platform::Text> m_debug;
        HUDNumber m_number;
    };

    static constexpr std::array<ResourceType, 3> kTypes = {ResourceType::Power, ResourceType::Food,
                                                           ResourceType::Roads};

    std::array<Bar, 3> m_bars;
    platform::SpritePtr m_spriteFillNormal;
    platform::SpritePtr m_spriteFillWarning;
    platform::SpritePtr m_spriteNotchNormal;
    platform::SpritePtr m_spriteNotchWarning;

    // Null for a type without a bar.
    Bar* BarOf(ResourceType type);
    const Bar* BarOf(ResourceType type) const;

    void InitBars() override;
    void SetBarMaximum(ResourceType type, int maximum) override;
    void MoveBarTo(ResourceType type, int value, bool instant) override;
    void UpdateBars() override;
    void SetBarsVisible(bool visible) override;
    void PlayWarning(ResourceType type) override;
    bool IsWarningPlaying(ResourceType type) const override;
    void PlayGain(ResourceType type) override;
    void ShowRequirementMet(ResourceType type, bool met) override;
    void SetNotch(ResourceType type, float ratio) override;
    void ShowStatus(ResourceType type, std::string_view text) override;
    void HideStatuses() override;
    bool ShowDebugLine(ResourceType type) override;
    void SetDebugLine(ResourceType type, std::string_view text) override;
    platform::Transform* IconTransform(ResourceType type) override;

protected:
    void Awake() override;

private:
    void Bind(Bar& bar);
};
