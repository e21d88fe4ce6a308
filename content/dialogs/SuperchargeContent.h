#pragma once

namespace platform {
class Transform;
}

class DialogSupercharge;

// The supercharge confirmation: a centred panel with the reward lines, the blinking risk of failure and the
// confirm and cancel buttons; a tap beside it cancels.
struct SuperchargeContent {
    static DialogSupercharge* Create(platform::Transform* canvas);
};
