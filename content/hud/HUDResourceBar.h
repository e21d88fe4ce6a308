#pragma once

#include "buildings/ResourceType.h"
#include "hud/HUDNumber.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Image;
class Text;
} // namespace platform

// One resource level bar of the HUD: follows the economy's stock and storage of its resource, counting
// toward each new level.
class HUDResourceBar : public platform::Component {
public:
    ResourceType m_type = ResourceType::Power;
    platform::Ref<platform::Image> m_fill;
    platform::Ref<platform::Text> m_text;

    const HUDNumber& Number() const { return m_number; }

protected:
    void Awake() override;
    void Update() override;

private:
    HUDNumber m_number{HUDNumber::IncType::VALUEwithMAX, 0.0, 0.0, 0.0};
};
