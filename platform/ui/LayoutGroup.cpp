#include "platform/ui/LayoutGroup.h"

#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    const Transform* transform = GetTransform();
    for (size_t i = 0; i < transform->ChildCount(); ++i) {
        GameObject* child = transform->GetChild(i)->GetGameObject();
        if (!child->ActiveSelf()) {
            continue;
        }
        if (auto* rect = child->GetComponent<RectTransform>()) {
            children.push_back(rect);
        }
    }
    if (m_reverse) {
        std::reverse(children.begin(), children.end());
    }
    return children;
}

float LayoutGroup::PreferredSize() const {
    const auto children = LayoutChildren();
    const int axis = m_horizontal ? 0 : 1;
    float total = m_horizontal ? m_padding.Left + m_padding.Right : m_padding.Top + m_padding.Bottom;
    for (const RectTransform* child : children) {
        total += child->Size()[axis];
    }
    if (children.size() > 1) {
        total += m_spacing * static_cast<float>(children.size() - 1);
    }
    return total;
}

void LayoutGroup::SetLayout() {
    auto* own = GetComponent<RectTransform>();
    if (own == nullptr) {
        return;
    }
    const auto children = LayoutChildren();
    const Vector2 size = own->Size();
    const int anchor = static_cast<int>(m_alignment);
    // 0, 0.5 or 1 of the free space before the block: by column horizontally, by row vertically.
    const float alignX = static_cast<float>(anchor % 3) * 0.5f;
    const float alignY = static_cast<float>(anchor / 3) * 0.5f;
    const float innerWidth = size.x - m_padding.Left - m_padding.Right;
    const float innerHeight = size.y - m_padding.Top - m_padding.Bottom;

    const float block = PreferredSize() -
                        (m_horizontal ? m_padding.Left + m_padding.Right : m_padding.Top + m_padding.Bottom);
    float cursor = m_horizontal ? m_padding.Left + (innerWidth - block) * alignX
                                : m_padding.Top + (innerHeight - block) * alignY;
    for (RectTransform* child : children) {
        Vector2 childSize = child->Size();
        if (m_controlCrossSize) {
            childSize[m_horizontal ? 1 : 0] = m_horizontal ? innerHeight : innerWidth;
        }
        // Distances from the parent's left and top edges.
        float left = 0.0f;
        float top = 0.0f;
        if (m_horizontal) {
            left = cursor;
            top = m_padding.Top + (innerHeight - childSize.y) * alignY;
            cursor += childSize.x + m_spacing;
        } else {
            top = cursor;
            left = m_padding.Left + (innerWidth - childSize.x) * alignX;
            cursor += childSize.y + m_spacing;
        }
        child->SetInsetAndSizeFromParentEdge(RectEdge::Left, left, childSize.x);
        child->SetInsetAndSizeFromParentEdge(RectEdge::Top, top, childSize.y);
    }
}

void LayoutGroup::ForceRebuild(RectTransform& rect) {
    for (LayoutGroup* group : rect.GetGameObject()->GetComponentsInChildren<LayoutGroup>()) {
        if (group->IsEnabled()) {
            group->SetLayout();
        }
    }
}

} // namespace platform
