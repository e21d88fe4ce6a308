/*
 * Works out a UI rectangle from its parent's rectangle, two anchors, a pivot and a size delta, and
 * keeps the Transform's local position in step with it. Sizes are not stored: Size() asks the
 * parent, which asks its own parent, up to the first object without a RectTransform above it.
 * Changes travel the other way, as PropagateToChildren() calls FollowParent() on the children,
 * which pass it on. The shared state is m_anchorReference, the point the local position was last
 * laid against; a change to anchors or pivot must read the anchored position first and write it
 * back afterwards.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/Transform.h"

namespace platform {

void RectTransform::Awake() {
    // Awake can come late (a construction scope, an inactive object): a reference taken by a placement
    // since creation is what the local position was laid against, so it stays.
    if (!m_hasReference) {
        CaptureReference();
    }
    // Children placed while this object had no rectangle were laid against an empty parent; they now
    // follow to this one's rectangle.
    PropagateToChildren();
}

void RectTransform::OnTransformParentChanged() {
    // The world placement stayed; the anchored position is now read against the new parent.
    CaptureReference();
}

// Moves nothing itself. Once the new reference is stored, FollowParent() sees no difference, so a
// caller that wants the object to shift has to set the local position as well.
void RectTransform::CaptureReference() {
    m_anchorReference = AnchorReference();
    m_hasReference = true;
}

// Looks one level up and no further: a plain object in between cuts the layout chain, and this
// rectangle then behaves as if it had no parent.
RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform()->Parent();
    if (parent == nullptr) {
        return nullptr;
    }
    return parent->GetGameObject()->GetComponent<RectTransform>();
}

// Without a parent rectangle the size is zero, so the anchors have no effect and Size() comes out
// as the size delta.
Vector2 RectTransform::ParentSize() const {
    const RectTransform* parent = ParentRect();
    return parent != nullptr ? parent->Size() : Vector2::Zero();
}

Vector2 RectTransform::ParentRectMin() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return Vector2::Zero();
    }
    const Rect rect = parent->GetRect();
    return {rect.x, rect.y};
}

// The anchors claim a share of the parent and the size delta is added to it: a parent 200 wide,
// anchors 0.25 to 0.75 and a delta of 10 give 110. Equal anchors leave just the delta.
Vector2 RectTransform::Size() const {
    return ParentSize() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
}

// The pivot is the local origin, so a 100 by 40 rectangle with a centred pivot starts at (-50,
// -20).
Rect RectTransform::GetRect() const {
    const Vector2 size = Size();
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// The pivot picks a point between the two anchors. In a parent 200 wide that starts at x = -100,
// anchors 0 to 1 with pivot 0.25 give -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference() const {
    const Vector2 anchor = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
    return ParentRectMin() + ParentSize() * anchor;
}

Vector2 RectTransform::AnchoredPosition() const {
    return GetTransform()->LocalPosition().ToVector2() - AnchorReference();
}

// The reference is captured together with the move, so the next FollowParent() measures the
// parent's change from this placement. Depth is left as it was.
void RectTransform::SetAnchoredPosition(Vector2 position) {
    Transform* transform = GetTransform();
    const Vector3 local = transform->LocalPosition();
    CaptureReference();
    const Vector2 target = m_anchorReference + position;
    transform->SetLocalPosition({target.x, target.y, local.z});
}

Vector3 RectTransform::AnchoredPosition3D() const {
    const Vector2 anchored = AnchoredPosition();
    return {anchored.x, anchored.y, GetTransform()->LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 position) {
    CaptureReference();
    const Vector2 target = m_anchorReference + position.ToVector2();
    GetTransform()->SetLocalPosition({target.x, target.y, position.z});
}

// The anchored position has to be read before the change, which can move the reference it is
// measured from. Children are told last, once this rectangle is final.
template <class Change>
void RectTransform::ChangeKeepingAnchoredPosition(Change change) {
    const Vector2 anchored = AnchoredPosition();
    change();
    SetAnchoredPosition(anchored);
    PropagateToChildren();
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    ChangeKeepingAnchoredPosition([&] { m_anchorMin = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    ChangeKeepingAnchoredPosition([&] { m_anchorMax = anchor; });
}

void RectTransform::SetAnchors(Vector2 anchorMin, Vector2 anchorMax) {
    ChangeKeepingAnchoredPosition([&] {
        m_anchorMin = anchorMin;
        m_anchorMax = anchorMax;
    });
}

void RectTransform::SetPivot(Vector2 pivot) {
    ChangeKeepingAnchoredPosition([&] { m_pivot = pivot; });
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    if (sizeDelta.x == m_sizeDelta.x && sizeDelta.y == m_sizeDelta.y) {
        return;
    }
    // The size delta plays no part in this object's own anchor reference, so its local position
    // stays and just the children need to follow.
    m_sizeDelta = sizeDelta;
    PropagateToChildren();
}

Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - m_sizeDelta * m_pivot;
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + m_sizeDelta * (Vector2::One() - m_pivot);
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5 and a delta
// of 100, raising the offset by 10 gives a delta of 90 and shifts the pivot by 5.
void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 change = offset - OffsetMin();
    const Vector2 anchored = AnchoredPosition() + change * (Vector2::One() - m_pivot);
    SetSizeDelta(m_sizeDelta - change);
    SetAnchoredPosition(anchored);
}

// The mirror case: the delta grows by the change and the pivot moves by its own share of it, which
// leaves OffsetMin() as it was.
void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - OffsetMax();
    const Vector2 anchored = AnchoredPosition() + change * m_pivot;
    SetSizeDelta(m_sizeDelta + change);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    Vector2 sizeDelta = m_sizeDelta;
    // Size() solved for the delta: 250 wanted in a parent 300 wide with anchors 0 to 1 needs -50.
    sizeDelta[i] = size - ParentSize()[i] * (m_anchorMax[i] - m_anchorMin[i]);
    SetSizeDelta(sizeDelta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const bool horizontal = edge == RectEdge::Left || edge == RectEdge::Right;
    const bool fromEnd = edge == RectEdge::Right || edge == RectEdge::Top;
    const int i = horizontal ? 0 : 1;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 anchorMin = m_anchorMin;
    Vector2 anchorMax = m_anchorMax;
    anchorMin[i] = anchor;
    anchorMax[i] = anchor;
    Vector2 sizeDelta = m_sizeDelta;
    sizeDelta[i] = size;
    Vector2 anchored = AnchoredPosition();
    // Distance from the edge to the pivot, negative when measured from the right or top. Inset 10,
    // size 100 and pivot 0.5 give 60 from the left and -60 from the right.
    anchored[i] = fromEnd ? -inset - size * (1.0f - m_pivot[i]) : inset + size * m_pivot[i];
    m_anchorMin = anchorMin;
    m_anchorMax = anchorMax;
    m_sizeDelta = sizeDelta;
    SetAnchoredPosition(anchored);
    PropagateToChildren();
}

std::array<Vector3, 4> RectTransform::LocalCorners() const {
    const Rect rect = GetRect();
    const float x0 = rect.x;
    const float y0 = rect.y;
    const float x1 = rect.x + rect.width;
    const float y1 = rect.y + rect.height;
    return {Vector3(x0, y0, 0.0f), Vector3(x0, y1, 0.0f), Vector3(x1, y1, 0.0f), Vector3(x1, y0, 0.0f)};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    std::array<Vector3, 4> corners = LocalCorners();
    const Transform* transform = GetTransform();
    for (Vector3& corner : corners) {
        corner = transform->TransformPoint(corner);
    }
    return corners;
}

Vector2 RectTransform::NormalizedToLocalPoint(Vector2 normalized) const {
    const Rect rect = GetRect();
    return {rect.x + rect.width * normalized.x, rect.y + rect.height * normalized.y};
}

Vector3 RectTransform::NormalizedToWorldPoint(Vector2 normalized) const {
    return GetTransform()->TransformPoint(Vector3(NormalizedToLocalPoint(normalized), 0.0f));
}

// Shifts the local position by as much as the reference moved. If a parent with a centred pivot
// grows from 200 to 300 wide, a child anchored to its right edge sees the reference go from 100 to
// 150 and moves by 50.
void RectTransform::FollowParent() {
    const Vector2 reference = AnchorReference();
    if (!m_hasReference) {
        CaptureReference();
    } else if (reference.x != m_anchorReference.x || reference.y != m_anchorReference.y) {
        Transform* transform = GetTransform();
        const Vector3 local = transform->LocalPosition();
        const Vector2 moved = local.ToVector2() + (reference - m_anchorReference);
        transform->SetLocalPosition({moved.x, moved.y, local.z});
        m_anchorReference = reference;
    }
    // Passed on even if the reference stood still: a stretched rectangle with a centred pivot can
    // change size without moving, and its children depend on that size.
    PropagateToChildren();
}

void RectTransform::PropagateToChildren() {
    const Transform* transform = GetTransform();
    for (size_t i = 0; i < transform->ChildCount(); ++i) {
        if (auto* child = transform->GetChild(i)->GetGameObject()->GetComponent<RectTransform>()) {
            child->FollowParent();
        }
    }
}

} // namespace platform
