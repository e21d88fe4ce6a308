/*
 * Shows and hides an element by tweening its position, alpha and scale between a captured resting
 * state and an "off" state. Show and Hide drive m_phase, Play starts one tween per animation and
 * counts them in m_pending, and the last to complete calls FinishShow or FinishHide. Each play and
 * each stop raises m_playGeneration, so completions from an earlier play are ignored. The resting
 * state is captured only when leaving Hidden or Shown, because in between the element stands
 * somewhere along an animation.
 */
#include "platform/ui/UIElement.h"

#include "platform/scene/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform {

namespace {

float LongestOf(const std::vector<UIAnimation>& animations) {
    float longest = 0.0f;
    for (const UIAnimation& animation : animations) {
        longest = std::max(longest, animation.Delay + animation.Duration);
    }
    return longest;
}

// Corner directions answer to two of these four tests, so a move toward TopLeft shifts both x and
// y.
bool HasLeft(UIMoveDirection d) {
    return d == UIMoveDirection::Left || d == UIMoveDirection::TopLeft || d == UIMoveDirection::BottomLeft;
}
bool HasRight(UIMoveDirection d) {
    return d == UIMoveDirection::Right || d == UIMoveDirection::TopRight || d == UIMoveDirection::BottomRight;
}
bool HasTop(UIMoveDirection d) {
    return d == UIMoveDirection::Top || d == UIMoveDirection::TopLeft || d == UIMoveDirection::TopRight;
}
bool HasBottom(UIMoveDirection d) {
    return d == UIMoveDirection::Bottom || d == UIMoveDirection::BottomLeft ||
           d == UIMoveDirection::BottomRight;
}

} // namespace

// The canvas's enabled flag decides the starting phase, and no event is raised for it.
void UIElement::Awake() {
    m_visible = GetCanvas().IsEnabled();
    m_phase = m_visible ? Phase::Shown : Phase::Hidden;
}

void UIElement::OnDestroy() {
    // Running tweens see their target gone and die on their own.
    ++m_playGeneration;
}

// Adds the component when it is missing, so even const callers such as IsOnScreen can change the
// object.
Canvas& UIElement::GetCanvas() const {
    if (auto* canvas = GetComponent<Canvas>()) {
        return *canvas;
    }
    return *GetGameObject()->AddComponent<Canvas>();
}

// Stays true while a hide animates, though m_visible is already false: the canvas goes off only in
// FinishHide.
bool UIElement::IsOnScreen() const {
    return GetCanvas().IsEnabled();
}

RectTransform& UIElement::Rect() const {
    if (auto* rect = GetComponent<RectTransform>()) {
        return *rect;
    }
    return *GetGameObject()->AddComponent<RectTransform>();
}

CanvasGroup& UIElement::Group() {
    if (auto* group = GetComponent<CanvasGroup>()) {
        return *group;
    }
    return *GetGameObject()->AddComponent<CanvasGroup>();
}

// Play reads the direction when it starts, so a running move keeps its old target. Fades and
// scales ignore it.
void UIElement::SetInDirection(UIMoveDirection direction) {
    for (UIAnimation& animation : m_in) {
        animation.Direction = direction;
    }
}

void UIElement::SetOutDirection(UIMoveDirection direction) {
    for (UIAnimation& animation : m_out) {
        animation.Direction = direction;
    }
}

float UIElement::InDuration() const {
    return LongestOf(m_in);
}

float UIElement::OutDuration() const {
    return LongestOf(m_out);
}

void UIElement::Show(bool instant) {
    GetGameObject()->SetActive(true);
    Canvas& canvas = GetCanvas();
    // Showing again neither restarts the animation nor raises the finished event. An instant call
    // during Showing passes through, to snap to the end.
    if (m_phase == Phase::Shown || (m_phase == Phase::Showing && !instant)) {
        m_visible = true;
        canvas.SetEnabled(true);
        return;
    }
    const bool fromHidden = m_phase == Phase::Hidden;
    StopAnimations();
    // Capturing in the middle of a hide would make a half-moved, half-faded state the new home.
    if (fromHidden) {
        CaptureResting();
    }
    m_visible = true;
    canvas.SetEnabled(true);
    // Here the finished event is raised before Show returns.
    if (instant || m_in.empty()) {
        ApplyResting();
        FinishShow();
        return;
    }
    m_phase = Phase::Showing;
    // Only an interrupted hide gets here. The tweens start from the current values, so the element
    // turns round without a jump.
    if (!fromHidden) {
        Play(TurnBack(), true, false);
        return;
    }
    Play(m_in, true, true);
}

void UIElement::Hide(bool instant) {
    if (m_phase == Phase::Hidden) {
        m_visible = false;
        return;
    }
    if (m_phase == Phase::Hiding && !instant) {
        return;
    }
    StopAnimations();
    // A hide that interrupts a show keeps the resting state captured when that show began.
    if (m_phase == Phase::Shown) {
        CaptureResting();
    }
    m_visible = false;
    if (instant || m_out.empty()) {
        FinishHide();
        return;
    }
    m_phase = Phase::Hiding;
    Play(m_out, false, false);
}

// With a fade in m_in and a fade and a scale in m_out, the result is the fade from m_in plus the
// scale, both without delay. Leaving the scale out would let the element finish its show at the
// wrong size.
std::vector<UIAnimation> UIElement::TurnBack() const {
    // Home from where the element stands, at once, also for what only the hide animated.
    std::vector<UIAnimation> back = m_in;
    for (const UIAnimation& out : m_out) {
        const bool covered =
            std::any_of(back.begin(), back.end(), [&](const UIAnimation& in) { return in.Kind == out.Kind; });
        if (!covered) {
            back.push_back(out);
        }
    }
    for (UIAnimation& animation : back) {
        animation.Delay = 0.0f;
    }
    return back;
}

// Without a group the alpha counts as 1, so a group that Play adds later for a fade returns to
// full alpha.
void UIElement::CaptureResting() {
    m_resting.AnchoredPosition = Rect().AnchoredPosition();
    m_resting.Scale = GetTransform()->LocalScale();
    const CanvasGroup* group = GetComponent<CanvasGroup>();
    m_resting.Alpha = group != nullptr ? group->Alpha() : 1.0f;
}

void UIElement::ApplyResting() {
    Rect().SetAnchoredPosition(m_resting.AnchoredPosition);
    GetTransform()->SetLocalScale(m_resting.Scale);
    if (auto* group = GetComponent<CanvasGroup>()) {
        group->SetAlpha(m_resting.Alpha);
    }
}

// Gives the shift that puts the element just outside the root canvas. With bounds from -400 to 400
// and the element at rest from -50 to 50, Left gives -400 - 50 = -450, and its right edge then
// touches the left bound.
Vector2 UIElement::OffsetToward(UIMoveDirection direction) const {
    RectTransform& rect = Rect();
    Canvas* root = GetCanvas().RootCanvas();
    const Transform* rootTransform = root->GetTransform();
    const Vector2 current = rect.AnchoredPosition();
    // Measured at the resting position, since mid-animation the distance would come out wrong. The
    // current position is put back after the corners are read.
    rect.SetAnchoredPosition(m_resting.AnchoredPosition);
    Vector2 min(Mathf::Infinity, Mathf::Infinity);
    Vector2 max(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    for (const Vector3& corner : rect.WorldCorners()) {
        const Vector2 local = rootTransform->InverseTransformPoint(corner).ToVector2();
        min = Vector2::Min(min, local);
        max = Vector2::Max(max, local);
    }
    rect.SetAnchoredPosition(current);
    const platform::Rect bounds = root->Rect().GetRect();
    Vector2 delta;
    if (HasLeft(direction)) {
        delta.x = bounds.XMin() - max.x;
    } else if (HasRight(direction)) {
        delta.x = bounds.XMax() - min.x;
    }
    if (HasTop(direction)) {
        delta.y = bounds.YMax() - min.y;
    } else if (HasBottom(direction)) {
        delta.y = bounds.YMin() - max.y;
    }
    // From the root canvas's space to the space the anchored position lives in.
    Vector3 moved = rootTransform->TransformVector(Vector3(delta, 0.0f));
    if (const Transform* parent = GetTransform()->Parent()) {
        moved = parent->InverseTransformVector(moved);
    }
    return moved.ToVector2();
}

// The list must not be empty, as only a completing tween ends the phase; Show and Hide check for
// that first. With startOff the element jumps to its off state before the tweens run.
void UIElement::Play(const std::vector<UIAnimation>& animations, bool showing, bool startOff) {
    const int generation = ++m_playGeneration;
    m_pending = static_cast<int>(animations.size());
    TweenManager& tweens = TweenManager::Current();
    RectTransform* rect = &Rect();
    Transform* transform = GetTransform();
    for (const UIAnimation& animation : animations) {
        // Each kind has to set this in its case, because it is dereferenced after the switch.
        Tween* tween = nullptr;
        switch (animation.Kind) {
        case UIAnimationKind::Move: {
            const Vector2 off = m_resting.AnchoredPosition + OffsetToward(animation.Direction);
            if (startOff) {
                rect->SetAnchoredPosition(off);
            }
            auto& move =
                tweens.Create<Vector2Tween>([rect] { return rect->AnchoredPosition(); },
                                            [rect](Vector2 v) { rect->SetAnchoredPosition(v); },
                                            showing ? m_resting.AnchoredPosition : off, animation.Duration);
            tween = &move;
            break;
        }
        case UIAnimationKind::Fade: {
            CanvasGroup* group = &Group();
            if (startOff) {
                group->SetAlpha(animation.OffAlpha);
            }
            auto& fade = tweens.Create<FloatTween>(
                [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); },
                showing ? m_resting.Alpha : animation.OffAlpha, animation.Duration);
            tween = &fade;
            break;
        }
        case UIAnimationKind::Scale: {
            if (startOff) {
                transform->SetLocalScale(animation.OffScale);
            }
            auto& scale = tweens.Create<Vector3Tween>([transform] { return transform->LocalScale(); },
                                                      [transform](Vector3 s) { transform->SetLocalScale(s); },
                                                      showing ? m_resting.Scale : animation.OffScale,
                                                      animation.Duration);
            tween = &scale;
            break;
        }
        }
        tween->SetTarget(TweenTarget::Of(*this));
        tween->SetClock(TweenClock::Unscaled);
        tween->SetDelay(animation.Delay);
        tween->SetEase(animation.EaseType);
        // The Ref covers an element destroyed in the meantime, the generation one that has since
        // been stopped or played again.
        tween->OnComplete([self = Ref<UIElement>(this), generation, showing] {
            UIElement* element = self.Get();
            if (element != nullptr && element->m_playGeneration == generation) {
                element->OneFinished(showing);
            }
        });
    }
}

// The generation goes up before the kill, so a completion raised during it would already be stale.
// The phase is left for the caller to set.
void UIElement::StopAnimations() {
    ++m_playGeneration;
    m_pending = 0;
    TweenManager::Current().Kill(*this);
}

void UIElement::OneFinished(bool showing) {
    if (--m_pending > 0) {
        return;
    }
    if (showing) {
        FinishShow();
    } else {
        FinishHide();
    }
}

// The phase is settled before the event, so a listener that calls Hide starts from Shown.
void UIElement::FinishShow() {
    m_phase = Phase::Shown;
    m_pending = 0;
    m_onShowFinished.Raise();
}

void UIElement::FinishHide() {
    m_phase = Phase::Hidden;
    m_pending = 0;
    // Turning the canvas off first keeps the return to rest out of sight. That return is needed
    // because the next Show captures its home from these values.
    GetCanvas().SetEnabled(false);
    ApplyResting();
    // Deactivate before telling listeners, so one that shows the element again keeps it active.
    if (m_deactivateOnHide) {
        GetGameObject()->SetActive(false);
    }
    m_onHideFinished.Raise();
}

// With duplicate names the first in the search's order wins; null when none matches.
UIElement* UIElement::Find(std::string_view name) {
    for (UIElement* element : FindObjectsOfType<UIElement>(true)) {
        if (element->Name() == name) {
            return element;
        }
    }
    return nullptr;
}

std::vector<UIElement*> UIElement::FindAll(std::string_view category) {
    std::vector<UIElement*> found;
    for (UIElement* element : FindObjectsOfType<UIElement>(true)) {
        if (element->Category() == category) {
            found.push_back(element);
        }
    }
    return found;
}

} // namespace platform
