#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

#include <array>

namespace platform {

enum class RectAxis { Horizontal, Vertical };
enum class RectEdge { Left, Right, Top, Bottom };

// The UI layout of an object, kept beside its Transform. The Transform's local position is the truth; the
// anchored position is the offset of the pivot from the anchor reference point in the parent's rectangle,
// and stays fixed when the parent's rectangle changes size (children move with their anchors).
// Rectangle coordinates are in this object's local space, relative to its pivot.
class RectTransform : public Component {
public:
    Vector2 AnchorMin() const { return m_anchorMin; }
    Vector2 AnchorMax() const { return m_anchorMax; }
    Vector2 Pivot() const { return m_pivot; }
    Vector2 SizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 anchorMin, Vector2 anchorMax);
    void SetPivot(Vector2 pivot);
    void SetSizeDelta(Vector2 sizeDelta);

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 position);

    // Lower-left and upper-right corners relative to the anchors.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);

    Rect GetRect() const;
    float Width() const { return GetRect().width; }
    float Height() const { return GetRect().height; }
    Vector2 Size() const;
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors to one parent edge, at `inset` from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> LocalCorners() const;
    std::array<Vector3, 4> WorldCorners() const;
    // The local point at a normalised position of the rectangle ((0, 0) bottom-left, (1, 1) top-right).
    Vector2 NormalizedToLocalPoint(Vector2 normalized) const;
    Vector3 NormalizedToWorldPoint(Vector2 normalized) const;

    // The parent's RectTransform, if the parent has one.
    RectTransform* ParentRect() const;

    void Awake() override;
    void OnTransformParentChanged() override;

private:
    Vector2 ParentSize() const;
    Vector2 ParentRectMin() const;
    Vector2 AnchorReference() const;
    void CaptureReference();
    // Runs a change that may move the anchor reference while keeping the anchored position.
    template <class Change>
    void ChangeKeepingAnchoredPosition(Change change);
    // Follows a parent's resize: keeps the anchored position, then passes the change on.
    void FollowParent();
    void PropagateToChildren();

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    // The anchor reference the local position was last laid out against.
    Vector2 m_anchorReference;
    bool m_hasReference = false;
};

} // namespace platform
