#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Sprite.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
class CanvasGroup;
class Image;
class Text;
} // namespace platform

class Building;
class Vehicle;

// The info marker over a building or vehicle. It shows at most one bubble: a collect bubble the player taps
// or a status bubble. A change while a bubble shows lets the old one shrink away before the new one grows.
class UIInfo : public platform::Component {
public:
    enum class Group : int32_t { None = 0, Collect = 1, Status = 2 };
    enum class Background : int32_t { Button = 0, Bubble = 1 };

    struct Requested {
        Group group = Group::None;
        platform::SpritePtr iconSprite;
        Background background = Background::Button;
        platform::SpritePtr subSprite;

        friend bool operator==(const Requested&, const Requested&) = default;
    };

    platform::Vector3 m_inScale = platform::Vector3::One();
    platform::Vector3 m_outScale = platform::Vector3(0.01f, 0.01f, 0.01f);
    platform::Ease m_inCurve = platform::Ease::BackEaseOut;
    platform::Ease m_outCurve = platform::Ease::QuadraticEaseIn;
    // Seconds of unscaled time for one grow or shrink.
    float m_interactDuration = 0.2f;
    platform::Ref<platform::CanvasGroup> groupInteractItems;
    platform::Ref<platform::CanvasGroup> groupCollect;
    platform::Ref<platform::Image> CollectDialog;
    platform::Ref<platform::Image> CollectIcon;
    platform::Ref<platform::Image> SubIcon;
    platform::Ref<platform::CanvasGroup> groupStatus;
    platform::Ref<platform::Image> StatusIcon;
    platform::SpritePtr m_speachBubbleSprite;
    platform::SpritePtr m_thoughtBubbleSprite;
    platform::Ref<platform::CanvasGroup> groupInfo;
    platform::Ref<platform::Text> Name;
    platform::Ref<platform::Text> Level;
    platform::Ref<platform::CanvasGroup> groupProgress;
    platform::Ref<platform::Image> Progress;
    platform::Ref<platform::CanvasGroup> groupExtraShift;
    // The owner's collect (the building's or the vehicle's), run by the collect bubble's button.
    std::function<void()> m_onCollect;

    void Init(std::string_view name, int level, Building* building);
    void Init(std::string_view name, int level, Vehicle* vehicle);

    void ShowStatus(platform::SpritePtr icon);
    void HideStatusIcon();
    void ShowCollectIcon(platform::SpritePtr icon);
    void ShowCollectIcon_ThoughtBubble(platform::SpritePtr icon, platform::SpritePtr sub);
    void HideCollectIcon();
    void OnButtonCollect();
    // The end of the shrink: hidden, then what was asked for meanwhile grows.
    void OnInteractTweenFinished();

    const Requested& GetRequested() const { return m_requested; }
    // The collect bubble is on screen (the helping hand points at it).
    bool IsCollectShown() const;
    bool IsAnimating() const { return m_tween != Tween::Idle; }
    Building* GetBuilding() const;
    Vehicle* GetVehicle() const;
    std::string NameText() const;
    std::string LevelText() const;

protected:
    void Update() override;

private:
    enum class Tween { Idle, Growing, Shrinking };

    void Setup(std::string_view name, int level);
    void Request(Requested request);
    void Apply();
    void ShowRequested();
    void StartTween(Tween tween, platform::Vector3 to);

    Requested m_requested;
    platform::Ref<Building> building;
    platform::Ref<Vehicle> vehicle;
    Tween m_tween = Tween::Idle;
    float m_tweenTime = 0.0f;
    platform::Vector3 m_tweenFrom;
    platform::Vector3 m_tweenTo;
};
