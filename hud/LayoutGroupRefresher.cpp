/*
 * Forces the canvases up to date first, then lays out the horizontal row if there is one.
 */
#include "hud/LayoutGroupRefresher.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"

void LayoutGroupRefresher::OnEnable() {
    platform::Canvas::ForceUpdateCanvases();
    if (auto* row = GetComponent<platform::HorizontalLayoutGroup>()) {
        row->SetLayout();
    }
}
