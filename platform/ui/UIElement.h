#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/text/EnumNames.h"
#include "platform/tween/Ease.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Canvas;
class CanvasGroup;
class RectTransform;

// Where a move animation comes from (show) or goes to (hide): just off that side of the root canvas.
enum class UIMoveDirection { Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
PLATFORM_ENUM_MEMBERS(UIMoveDirection, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight);

enum class UIAnimationKind { Move, Fade, Scale };
PLATFORM_ENUM_MEMBERS(UIAnimationKind, Move, Fade, Scale);

// One part of a show or hide animation. A show animates from the off value to the element's resting
// value, a hide from the resting value to the off value.
struct UIAnimation {
    UIAnimationKind Kind = UIAnimationKind::Move;
    UIMoveDirection Direction = UIMoveDirection::Bottom;
    // Fade: the alpha while off. Scale: the scale while off.
    float OffAlpha = 0.0f;
    Vector3 OffScale = Vector3::Zero();
    float Duration = 0.3f;
    float Delay = 0.0f;
    Ease EaseType = Ease::CubicEaseOut;
};

// A named piece of UI with in and out animations (the element the menus and HUD sit on). Visible is set
// as soon as a show starts and cleared as soon as a hide starts; on screen (the element's canvas enabled)
// stays true until the hide animation has finished. Animations run on unscaled time. An element starts on
// screen exactly when its canvas is enabled.
class UIElement : public Component {
public:
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Category() const { return m_category; }
    void SetCategory(std::string category) { m_category = std::move(category); }

    bool IsVisible() const { return m_visible; }
    bool IsOnScreen() const;
    bool IsAnimating() const { return m_pending > 0; }
    // The element's own canvas (added on first use when missing).
    Canvas& GetCanvas() const;

    // Activates the object, enables the canvas and plays the in animations (none when instant).
    void Show(bool instant = false);
    // Plays the out animations (none when instant), then disables the canvas. Hiding a hidden element
    // does nothing.
    void Hide(bool instant = false);

    std::vector<UIAnimation>& InAnimations() { return m_in; }
    std::vector<UIAnimation>& OutAnimations() { return m_out; }
    void SetInAnimations(std::vector<UIAnimation> animations) { m_in = std::move(animations); }
    void SetOutAnimations(std::vector<UIAnimation> animations) { m_out = std::move(animations); }
    // Sets the direction of every move animation of the show (or hide).
    void SetInDirection(UIMoveDirection direction);
    void SetOutDirection(UIMoveDirection direction);
    // Longest delay plus duration of the show (hide) animations.
    float InDuration() const;
    float OutDuration() const;

    bool DeactivateOnHide() const { return m_deactivateOnHide; }
    void SetDeactivateOnHide(bool deactivate) { m_deactivateOnHide = deactivate; }

    Event<>& OnShowFinished() { return m_onShowFinished; }
    Event<>& OnHideFinished() { return m_onHideFinished; }

    // Elements of the current scene, inactive ones included.
    static UIElement* Find(std::string_view name);
    static std::vector<UIElement*> FindAll(std::string_view category);

    void Awake() override;
    void OnDestroy() override;

private:
    struct Resting {
        Vector2 AnchoredPosition;
        Vector3 Scale = Vector3::One();
        float Alpha = 1.0f;
    };
    enum class Phase { Hidden, Showing, Shown, Hiding };

    RectTransform& Rect() const;
    CanvasGroup& Group();
    std::vector<UIAnimation> TurnBack() const;
    void CaptureResting();
    void ApplyResting();
    Vector2 OffsetToward(UIMoveDirection direction) const;
    // With startOff the off values are written at once (a show from hidden).
    void Play(const std::vector<UIAnimation>& animations, bool showing, bool startOff);
    void StopAnimations();
    void OneFinished(bool showing);
    void FinishShow();
    void FinishHide();

    std::string m_name;
    std::string m_category;
    std::vector<UIAnimation> m_in;
    std::vector<UIAnimation> m_out;
    bool m_visible = true;
    bool m_deactivateOnHide = false;
    Phase m_phase = Phase::Shown;
    Resting m_resting;
    int m_pending = 0;
    // Counts plays so that callbacks of a superseded play are ignored.
    int m_playGeneration = 0;
    Event<> m_onShowFinished;
    Event<> m_onHideFinished;
};

} // namespace platform
