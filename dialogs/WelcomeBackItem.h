#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstdint>

namespace platform {
class Image;
class Text;
} // namespace platform

// What a line of the welcome-back summary tells.
enum class WelcomeBackType : int32_t {
    DeliveryTruckArrived = 0,
    CitizensWaiting = 1,
    LevelUp = 2,
    CitizensUnhappy = 3,
    UnusedBuildings = 4,
    NextCitizenArrives = 5,
};

// One line of the welcome-back summary in the dialog's layout.
class WelcomeBackItem : public platform::Component {
public:
    platform::Ref<platform::Text> m_quantity;
    platform::Ref<platform::Text> m_text;
    platform::Ref<platform::Image> m_icon;
    WelcomeBackType m_type = WelcomeBackType::DeliveryTruckArrived;

    // A tap on the line does nothing.
    void OnClick() {}
};
