/*
 * Keeps registered rects at one of two stored placements, checking the orientation on each update
 * and rewriting them only when it differs from the one last applied.
 */
#include "content/hud/HUDLayout.h"

#include "hud/OrientationController.h"
#include "platform/ui/RectTransform.h"

void HUDLayout::Add(platform::RectTransform* rect, HUDPlacement landscape, HUDPlacement portrait) {
    m_entries.push_back({platform::Ref<platform::RectTransform>(rect), landscape, portrait});
    // -1 matches neither orientation, so the next Update places the new entry and the earlier ones
    // again.
    m_applied = -1;
}

void HUDLayout::Apply(bool landscape) {
    for (const Entry& entry : m_entries) {
        platform::RectTransform* rect = entry.Rect.Get();
        if (rect == nullptr) {
            continue;
        }
        const HUDPlacement& place = landscape ? entry.Landscape : entry.Portrait;
        rect->SetAnchors(place.Anchor, place.Anchor);
        rect->SetPivot(place.Pivot);
        rect->SetAnchoredPosition(place.Position);
    }
    m_applied = landscape ? 1 : 0;
}

void HUDLayout::Update() {
    const bool landscape = OrientationController::IsLandscape();
    if (m_applied != (landscape ? 1 : 0)) {
        Apply(landscape);
    }
}
