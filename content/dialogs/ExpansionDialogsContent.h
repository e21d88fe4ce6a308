#pragma once

namespace platform {
class Transform;
}

class DialogExpansionUnlock;
class DialogExpansionZone;

// The expansion dialogs: the purchase of a zone (size, card bar, coin price, buy button) and the page of a
// special building that only a bought zone reveals. A tap beside either panel closes it.
struct ExpansionDialogsContent {
    static constexpr float kCardBarWidth = 300.0f;

    static DialogExpansionZone* CreateZoneDialog(platform::Transform* canvas);
    static DialogExpansionUnlock* CreateUnlockDialog(platform::Transform* canvas);
};
