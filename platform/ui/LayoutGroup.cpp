/*
 * Arranges child rectangles in a row or column and avoids repeating that work while nothing has
 * changed. UpdateLayout gathers everything relevant into a list of floats through Inputs and
 * compares it with the list stored by the last SetLayout. Only a difference, or a list emptied by
 * a setter, leads to a new layout. SetLayout and PreferredSize both take their children from
 * LayoutChildren, so they agree on which ones count and in what order.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace platform {

void LayoutGroup::Awake() {
    if (Engine* engine = Engine::Current()) {
        UiSystem::Of(*engine).Register(*this);
        // Remembered because there may be no current engine here, and OnDestroy must undo only a
        // registration that took place.
        m_registered = true;
    }
}

void LayoutGroup::OnDestroy() {
    if (m_registered) {
        if (Engine* engine = Engine::Current()) {
            UiSystem::Of(*engine).Unregister(*this);
        }
        m_registered = false;
    }
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    const Transform* transform = GetTransform();
    for (size_t i = 0; i < transform->ChildCount(); ++i) {
        GameObject* child = transform->GetChild(i)->GetGameObject();
        // Tests the child's own switch, not its parents', so a group under an inactive parent
        // still measures its children.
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
    // Spacing lies between children only. Widths of 40 and 60 with spacing 10 and padding 5 on
    // both sides give 40 + 60 + 10 + 10 = 120.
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
    // Relies on the anchor values counting row by row from the upper left, three to a row. Value 5
    // gives column 2 and row 1, so alignX is 1 and alignY is 0.5.
    const int anchor = static_cast<int>(m_alignment);
    // 0, 0.5 or 1 of the free space before the block: by column horizontally, by row vertically.
    const float alignX = static_cast<float>(anchor % 3) * 0.5f;
    const float alignY = static_cast<float>(anchor / 3) * 0.5f;
    const float innerWidth = size.x - m_padding.Left - m_padding.Right;
    const float innerHeight = size.y - m_padding.Top - m_padding.Bottom;

    // Padding is taken off again because the inner sizes exclude it as well.
    const float block = PreferredSize() -
                        (m_horizontal ? m_padding.Left + m_padding.Right : m_padding.Top + m_padding.Bottom);
    // The free space may be negative. A block of 140 in an inner width of 100, centred, starts 20
    // before the padding and overflows equally on both sides.
    float cursor = m_horizontal ? m_padding.Left + (innerWidth - block) * alignX
                                : m_padding.Top + (innerHeight - block) * alignY;
    for (RectTransform* child : children) {
        Vector2 childSize = child->Size();
        // Only the cross size changes, so the block length computed above still holds.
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
    // Must come after the loop: the list includes the anchors, sizes and positions just written.
    // Recorded earlier, it would differ at the next check and cause another layout.
    Inputs(m_laidOut);
}

void LayoutGroup::Inputs(std::vector<float>& out) const {
    out.clear();
    const auto* own = GetComponent<RectTransform>();
    if (own == nullptr) {
        return;
    }
    const Vector2 size = own->Size();
    out.insert(out.end(), {size.x, size.y});
    const Transform* transform = GetTransform();
    for (size_t i = 0; i < transform->ChildCount(); ++i) {
        GameObject* child = transform->GetChild(i)->GetGameObject();
        // The child's identity, as two exact halves of its address.
        const auto address = reinterpret_cast<std::uintptr_t>(child);
        out.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(address)));
        // Two shifts by 16 give zero where addresses have 32 bits; a single shift by 32 would be
        // undefined there.
        out.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(address >> 16 >> 16)));
        const auto* rect = child->ActiveSelf() ? child->GetComponent<RectTransform>() : nullptr;
        // An inactive child, or one without a rectangle, adds a single 0 where others add 1 and
        // their values, so switching a child on or off alters the list.
        if (rect == nullptr) {
            out.push_back(0.0f);
            continue;
        }
        const Vector2 anchorMin = rect->AnchorMin();
        const Vector2 anchorMax = rect->AnchorMax();
        const Vector2 pivot = rect->Pivot();
        const Vector2 sizeDelta = rect->SizeDelta();
        const Vector3 local = rect->GetTransform()->LocalPosition();
        out.insert(out.end(), {1.0f, anchorMin.x, anchorMin.y, anchorMax.x, anchorMax.y, pivot.x, pivot.y,
                               sizeDelta.x, sizeDelta.y, local.x, local.y, local.z});
    }
}

bool LayoutGroup::UpdateLayout() {
    // The scratch list is a member so that its memory is reused from one check to the next.
    Inputs(m_scratch);
    // Compared bit for bit: a NaN never equals itself, and any change at all must lay out again.
    const bool same = !m_laidOut.empty() && m_scratch.size() == m_laidOut.size() &&
                      std::equal(m_scratch.begin(), m_scratch.end(), m_laidOut.begin(), [](float a, float b) {
                          return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
                      });
    if (same) {
        return false;
    }
    SetLayout();
    return true;
}

void LayoutGroup::ForceRebuild(RectTransform& rect) {
    // Calls SetLayout directly, so these groups are laid out even when their inputs are unchanged.
    for (LayoutGroup* group : rect.GetGameObject()->GetComponentsInChildren<LayoutGroup>()) {
        if (group->IsEnabled()) {
            group->SetLayout();
        }
    }
}

} // namespace platform
