#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace platform {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };
PLATFORM_ENUM_MEMBERS(ScrollMovement, Unrestricted, Elastic, Clamped);

// Scrolls a content rectangle inside a viewport by dragging, with inertia and an elastic pull back at the
// edges, on unscaled time. Other components may forward their drag events to it (a card in a scrolling row
// passes horizontal drags on). Normalised positions run 0..1: 0 shows the content's left (bottom) edge.
class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
    RectTransform* Content() const { return m_content.Get(); }
    void SetContent(RectTransform* content) { m_content = content; }
    // Its own rectangle when none is set.
    RectTransform& Viewport() const;
    void SetViewport(RectTransform* viewport) { m_viewport = viewport; }

    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool vertical) { m_vertical = vertical; }
    ScrollMovement MovementType() const { return m_movement; }
    void SetMovementType(ScrollMovement movement) { m_movement = movement; }
    // Seconds the elastic pull back takes, roughly.
    float Elasticity() const { return m_elasticity; }
    void SetElasticity(float elasticity) { m_elasticity = elasticity; }
    bool Inertia() const { return m_inertia; }
    void SetInertia(bool inertia) { m_inertia = inertia; }
    // Fraction of the velocity kept after one second.
    float DecelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float rate) { m_decelerationRate = rate; }

    Vector2 Velocity() const { return m_velocity; }
    void SetVelocity(Vector2 velocity) { m_velocity = velocity; }
    void StopMovement() { m_velocity = Vector2::Zero(); }
    bool IsDragging() const { return m_dragging; }

    float HorizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    Vector2 NormalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }

    // Raised with the normalised position whenever the content moves.
    Event<Vector2>& OnValueChanged() { return m_onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

    // Elastic return and inertia, one step of unscaled time.
    void Step(float deltaTime);

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    // Bounds of the viewport and of the content, in viewport space.
    Rect ViewBounds() const;
    Rect ContentBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    void SetContentAnchoredPosition(Vector2 position);
    bool CursorInViewport(const PointerEventData& event, Vector2& local) const;

    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    ScrollMovement m_movement = ScrollMovement::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;

    Vector2 m_velocity;
    bool m_dragging = false;
    Vector2 m_pointerStart;
    Vector2 m_contentStart;
    Vector2 m_previousPosition;
    bool m_hasPrevious = false;
    Event<Vector2> m_onValueChanged;
};

} // namespace platform
