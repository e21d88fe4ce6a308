#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Text;
}

// The deliveries panel's count of reward-truck slots in use, written when it changes.
class HUDTruckCount : public platform::Component {
public:
    platform::Ref<platform::Text> m_text;

protected:
    void Update() override;

private:
    int m_shown = -1;
};
