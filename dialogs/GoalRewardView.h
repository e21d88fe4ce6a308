#pragma once

#include "platform/scene/Ref.h"

class GoalData;

namespace platform {
class Image;
class Text;
} // namespace platform

// A task's reward as the task dialogs show it: the coin icon with "x" and the amount, or the truck picture,
// greyed while no reward slot is free. A task that pays neither coins nor a truck shows no reward at all
// (nor its heading), rather than "x0".
struct GoalRewardView {
    platform::Ref<platform::Image> CoinIcon;
    platform::Ref<platform::Text> CoinText;
    platform::Ref<platform::Image> Truck;
    platform::Ref<platform::Image> TruckDisabled;
    platform::Ref<platform::Text> Heading;

    void Show(const GoalData* data) const;
};
