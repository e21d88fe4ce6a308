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
// Runs in every canvas update and on ForceRebuild.
class LayoutGroup : public Component {
public:
    RectPadding Padding() const { return m_padding; }
    void SetPadding(RectPadding padding) { m_padding = padding; }
    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { m_spacing = spacing; }
    TextAnchor ChildAlignment() const { return m_alignment; }
    void SetChildAlignment(TextAnchor alignment) { m_alignment = alignment; }
    // Stretches children across the other axis to the padded rectangle.
    bool ControlChildCrossSize() const { return m_controlCrossSize; }
    void SetControlChildCrossSize(bool control) { m_controlCrossSize = control; }
    bool ReverseArrangement() const { return m_reverse; }
    void SetReverseArrangement(bool reverse) { m_reverse = reverse; }

    // Positions the children now.
    void SetLayout();
    // Lays out every group in the subtree of `rect`, parents first.
    static void ForceRebuild(RectTransform& rect);

    // Size of the laid-out block along the layout axis, padding included.
    float PreferredSize() const;

protected:
    explicit LayoutGroup(bool horizontal) : m_horizontal(horizontal) {}

private:
    std::vector<RectTransform*> LayoutChildren() const;

    bool m_horizontal;
    RectPadding m_padding;
    float m_spacing = 0.0f;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_controlCrossSize = false;
    bool m_reverse = false;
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
