#pragma once

#include "buildings/ResourceHudPort.h"
#include "buildings/ResourceType.h"
#include "hud/HUDNumber.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"

#include <array>

namespace platform {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
class TweenAnimation;
} // namespace platform

// The power, food and roads bars of the HUD: each bar's animated number, its warning and gain animations, its
// requirement notch with the met / not-met look, its status and debug lines, and the icon that collected
// rewards fly to. It reads what it shows from `Resource`, on the economy's change notices and once a frame
// for the notch and the look; it holds only the animation. A scene singleton.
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

    void StockChanged(ResourceType type, StockChange change) override;
    void StatusChanged() override;
    platform::Transform* IconTransform(ResourceType type) override;

    bool IsWarningPlaying(ResourceType type) const;

protected:
    void Awake() override;
    // After the simulation's step, so the look follows this frame's stocks.
    void LateUpdate() override;

private:
    void Bind(Bar& bar);
    void SetBarsVisible(bool visible);
    static void Play(platform::TweenAnimation* animation);
    void ShowRequirementMet(Bar& bar, bool met);
    static void ShowColor(Bar& bar, platform::Color color);
    // ratio in 0 .. 1 of the bar's width.
    static void SetNotch(Bar& bar, float ratio);
    // Whether the bar's debug line is shown now (it follows its bar).
    static bool ShowDebugLine(Bar& bar);
};
