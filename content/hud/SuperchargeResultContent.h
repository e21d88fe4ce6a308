#pragma once

namespace platform {
class Transform;
} // namespace platform
class HUDSuperchargeResult;

// The popup that reports a finished supercharge: a success view with up to two reward rows, a failure
// view, and a tap anywhere on it to dismiss it.
struct SuperchargeResultContent {
    static HUDSuperchargeResult* Create(platform::Transform* canvas);
};
