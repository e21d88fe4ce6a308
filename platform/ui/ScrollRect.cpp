/*
 * Scrolls a content rectangle behind a viewport by dragging, by inertia and by normalized
 * position. Edges are compared in the viewport's local space, where CalculateOffset() gives the
 * correction that brings content back to an edge. The moves end in SetContentAnchoredPosition(),
 * which holds locked axes still and raises the change event. While a drag lasts, OnDrag() places
 * the content and Step() measures its velocity; afterwards Step() spends that velocity or pulls
 * the content back.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/math/Mathf.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace platform {

namespace {

// How far content dragged past an edge appears to move: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // Rises towards the view size without reaching it: in a view of 100, a pull of 20 shows as
    // about 9.9 and a pull of 100 as about 35.5.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

} // namespace

RectTransform& ScrollRect::Viewport() const {
    if (RectTransform* viewport = m_viewport.Get()) {
        return *viewport;
    }
    if (auto* own = GetComponent<RectTransform>()) {
        return *own;
    }
    // Reached when neither an assigned viewport nor a RectTransform of its own exists; adding one
    // lets callers rely on a reference, though it means this const method can change the object.
    return *GetGameObject()->AddComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
    return Viewport().GetRect();
}

Rect ScrollRect::ContentBounds() const {
    const RectTransform* content = m_content.Get();
    if (content == nullptr) {
        return {};
    }
    const Transform* view = Viewport().GetTransform();
    // Inverted infinite bounds let the first corner set both ends. All four corners are taken
    // through world space because scale or rotation may differ between content and viewport.
    Vector2 min(Mathf::Infinity, Mathf::Infinity);
    Vector2 max(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    for (const Vector3& corner : content->WorldCorners()) {
        const Vector2 local = view->InverseTransformPoint(corner).ToVector2();
        min = Vector2::Min(min, local);
        max = Vector2::Max(max, local);
    }
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

// Answers how far the content must still move, after a move by delta, to reach the edge it has
// left. With a view of 0 to 100 and content at 20 to 320 the x offset is -20; an axis that is
// locked or has no gap gives 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (m_movement == ScrollMovement::Unrestricted) {
        return offset;
    }
    const Rect view = ViewBounds();
    const Rect content = ContentBounds();
    const Vector2 min = content.Min() + delta;
    const Vector2 max = content.Max() + delta;
    if (m_horizontal) {
        if (min.x > view.XMin()) {
            offset.x = view.XMin() - min.x;
        } else if (max.x < view.XMax()) {
            offset.x = view.XMax() - max.x;
        }
    }
    if (m_vertical) {
        if (max.y < view.YMax()) {
            offset.y = view.YMax() - max.y;
        } else if (min.y > view.YMin()) {
            offset.y = view.YMin() - min.y;
        }
    }
    return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
    const Rect view = ViewBounds();
    const Rect content = ContentBounds();
    const float hidden = content.Size()[axis] - view.Size()[axis];
    // Content that fits has no hidden length to divide by, so the answer is one end or the other.
    if (hidden <= 0.0f) {
        return view.Min()[axis] > content.Min()[axis] ? 1.0f : 0.0f;
    }
    // 0 when the lower edges meet and 1 when the upper ones do. A view of 0 to 100 over content at
    // -50 to 250 hides 200 and gives 50 / 200 = 0.25.
    return (view.Min()[axis] - content.Min()[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = m_content.Get();
    if (content == nullptr) {
        return;
    }
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    const float hidden = bounds.Size()[axis] - view.Size()[axis];
    // The inverse of NormalizedPosition(): 0.25 with 200 hidden puts the content's lower edge 50
    // below the view's. The value is not clamped, so one outside 0..1 goes past the edge.
    const float targetMin = view.Min()[axis] - value * hidden;
    Vector2 position = content->AnchoredPosition();
    const float shift = targetMin - bounds.Min()[axis];
    // Tiny shifts count as already there, which also stops a change listener that writes the same
    // value back from looping.
    if (std::fabs(shift) <= 0.01f) {
        return;
    }
    position[axis] += shift;
    SetContentAnchoredPosition(position);
    // Otherwise leftover inertia would carry the content away from the position just set.
    m_velocity[axis] = 0.0f;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = m_content.Get();
    if (content == nullptr) {
        return;
    }
    const Vector2 current = content->AnchoredPosition();
    if (!m_horizontal) {
        position.x = current.x;
    }
    if (!m_vertical) {
        position.y = current.y;
    }
    if (position.x == current.x && position.y == current.y) {
        return;
    }
    content->SetAnchoredPosition(position);
    // Raised after the move, so listeners get the new position; a call that changes nothing
    // returns earlier and raises no event.
    m_onValueChanged.Raise(NormalizedPosition());
}

bool ScrollRect::CursorInViewport(const PointerEventData& event, Vector2& local) const {
    const Canvas* canvas = GetComponentInParent<Canvas>(true);
    const Camera* camera = canvas != nullptr ? canvas->EventCamera() : nullptr;
    return UiGeometry::ScreenPointToLocalPoint(Viewport(), event.Position, camera, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*event*/) {
    // A finger put down on gliding content stops it, even if no drag follows.
    m_velocity = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    if (!IsActiveAndEnabled() || m_content.Get() == nullptr) {
        return;
    }
    Vector2 local;
    if (!CursorInViewport(event, local)) {
        return;
    }
    // Both starting points are kept so OnDrag() can work from the total movement. If the
    // conversion above fails, m_dragging stays false and the later drag events are ignored.
    m_pointerStart = local;
    m_contentStart = m_content->AnchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& event) {
    RectTransform* content = m_content.Get();
    if (!m_dragging || content == nullptr) {
        return;
    }
    Vector2 local;
    if (!CursorInViewport(event, local)) {
        return;
    }
    // Measured from the start of the drag instead of adding up steps, so edge corrections do not
    // build up and the content meets the finger again on the way back.
    Vector2 position = m_contentStart + (local - m_pointerStart);
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    // This puts the content right on the edge, which is the final place for clamped movement.
    position += offset;
    if (m_movement == ScrollMovement::Elastic) {
        const Vector2 viewSize = ViewBounds().Size();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) {
                // Lets elastic content back out past the edge by the damped amount. Pulled 20 too
                // far in a view of 100, the offset is -20 and the content ends about 9.9 beyond
                // the edge.
                position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*event*/) {
    m_dragging = false;
}

void ScrollRect::OnDisable() {
    // A drag cut off by disabling may get no end event here, and a flag left set would keep Step()
    // from moving the content.
    m_dragging = false;
    m_velocity = Vector2::Zero();
}

void ScrollRect::LateUpdate() {
    Step(Time::UnscaledDeltaTime());
}

void ScrollRect::Step(float deltaTime) {
    RectTransform* content = m_content.Get();
    // Besides skipping empty frames, this protects the division by deltaTime below.
    if (content == nullptr || deltaTime <= 0.0f) {
        return;
    }
    const Vector2 offset = CalculateOffset(Vector2::Zero());
    if (!m_dragging && (offset.SqrMagnitude() > 0.0f || m_velocity.SqrMagnitude() > 0.0f)) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (m_movement == ScrollMovement::Elastic && offset[axis] != 0.0f) {
                float speed = m_velocity[axis];
                // The velocity goes in and comes back through speed, so a throw past the edge runs
                // on smoothly into the pull back. Below one unit per second it is cut to zero so
                // the motion can end.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                   m_elasticity, Mathf::Infinity, deltaTime);
                m_velocity[axis] = std::fabs(speed) < 1.0f ? 0.0f : speed;
            } else if (m_inertia) {
                // The rate is the share of speed left after one second, and the power makes that
                // independent of frame length: a rate of 0.25 leaves half the speed after 0.5
                // seconds.
                m_velocity[axis] *= std::pow(m_decelerationRate, deltaTime);
                if (std::fabs(m_velocity[axis]) < 1.0f) {
                    m_velocity[axis] = 0.0f;
                }
                position[axis] += m_velocity[axis] * deltaTime;
            } else {
                m_velocity[axis] = 0.0f;
            }
        }
        if (m_movement == ScrollMovement::Clamped) {
            // Takes back whatever part of this step went past an edge, before the content is
            // moved.
            position += CalculateOffset(position - content->AnchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && m_inertia && m_hasPrevious) {
        const Vector2 moved = (content->AnchoredPosition() - m_previousPosition) / deltaTime;
        // Blends towards the measured speed, by a fifth in a 0.02 second frame, so one jerky frame
        // before release does not decide the throw.
        m_velocity = Vector2::Lerp(m_velocity, moved, deltaTime * 10.0f);
    }
    // Recorded outside drags as well, so the first step of a new drag compares with where the
    // content really was.
    m_previousPosition = content->AnchoredPosition();
    m_hasPrevious = true;
}

} // namespace platform
