#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

#include <vector>

namespace platform {

class RectTransform;

struct RectPadding {
    float Left = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;
    float Bottom = 0.0f;
};

// Places the active children of its object in a row or a column at their own sizes, with padding, spacing
// and an alignment of the whole block inside the rectangle. Children are anchored to the top-left corner.
// Runs in the canvas update of a frame in which anything it reads or places changed, and on ForceRebuild.
class LayoutGroup : public Component {
public:
    RectPadding Padding() const { return m_padding; }
    void SetPadding(RectPadding padding) {
        m_padding = padding;
        MarkDirty();
    }
    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) {
        m_spacing = spacing;
        MarkDirty();
    }
    TextAnchor ChildAlignment() const { return m_alignment; }
    void SetChildAlignment(TextAnchor alignment) {
        m_alignment = alignment;
        MarkDirty();
    }
    // Stretches children across the other axis to the padded rectangle.
    bool ControlChildCrossSize() const { return m_controlCrossSize; }
    void SetControlChildCrossSize(bool control) {
        m_controlCrossSize = control;
        MarkDirty();
    }
    bool ReverseArrangement() const { return m_reverse; }
    void SetReverseArrangement(bool reverse) {
        m_reverse = reverse;
        MarkDirty();
    }

    // Positions the children now.
    void SetLayout();
    // Lays out only when its rectangle, its children (which, their activity, sizes, anchors or places)
    // or its settings changed since it last did; true when it did.
    bool UpdateLayout();
    // Lays out every group in the subtree of `rect`, parents first.
    static void ForceRebuild(RectTransform& rect);

    // Size of the laid-out block along the layout axis, padding included.
    float PreferredSize() const;

    void Awake() override;
    void OnDestroy() override;

protected:
    explicit LayoutGroup(bool horizontal) : m_horizontal(horizontal) {}

private:
    std::vector<RectTransform*> LayoutChildren() const;
    void MarkDirty() { m_laidOut.clear(); }
    // Everything the layout reads and writes, in one comparable list.
    void Inputs(std::vector<float>& out) const;

    bool m_horizontal;
    RectPadding m_padding;
    float m_spacing = 0.0f;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_controlCrossSize = false;
    bool m_reverse = false;
    // The inputs as the last layout left them; empty until the first layout or after a setting changed.
    std::vector<float> m_laidOut;
    std::vector<float> m_scratch;
    bool m_registered = false;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(true) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(false) {}
};

} // namespace platform
