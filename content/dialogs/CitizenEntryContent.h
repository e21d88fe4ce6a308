#pragma once

namespace platform {
class Transform;
}

class DialogCarAsk;
class DialogLikeDiscovered;

// The citizen entry dialog (a stage where the queued car drives in and its citizen steps out, the
// citizen's card, the wait bar and the accept, deny and dismiss buttons) and the favourite announcement.
// Each stage is a small model set far below the city, filmed by its own camera into a picture on the panel.
struct CitizenEntryContent {
    // The names a player's taps reach: the press area over the car and the three answers.
    static constexpr const char* kRevealName = "CarAskReveal";
    static constexpr const char* kAcceptName = "CarAskAccept";
    static constexpr const char* kDenyName = "CarAskDeny";
    static constexpr const char* kDismissName = "CarAskDismiss";
    static constexpr const char* kLikeCloseName = "LikeDiscoveredClose";

    static DialogCarAsk* CreateCarAsk(platform::Transform* canvas);
    static DialogLikeDiscovered* CreateLikeDiscovered(platform::Transform* canvas);
};
