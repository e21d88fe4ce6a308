#pragma once

namespace platform {
class Transform;
}

class DialogWelcomeBack;

// The welcome-back summary: one line object per kind of news, of which at most three show, stacked.
struct WelcomeBackContent {
    // The next-citizen line shows when the next arrival is less than this many hours away.
    static constexpr float kNextCitizenThresholdHrs = 1.0f;

    static DialogWelcomeBack* Create(platform::Transform* canvas);
};
