#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerEvents.h"

class DialogCarAsk;

// The press area over the car on the entry dialog's stage: a finger going down dips the car, lifting it
// reveals the citizen. Put it before any button on the same object, so it takes the press.
class CarAskRevealArea : public platform::Component,
                         public platform::PointerDownHandler,
                         public platform::PointerUpHandler {
public:
    platform::Ref<DialogCarAsk> m_dialog;

    void OnPointerDown(platform::PointerEventData& event) override;
    void OnPointerUp(platform::PointerEventData& event) override;
};
