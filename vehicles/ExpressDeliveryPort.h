#pragma once

#include "platform/scene/Port.h"

// The panel that offers to speed up the reward truck en route; the reward deliveries open and close it.
class ExpressDeliveryPort : public platform::Port<ExpressDeliveryPort> {
public:
    virtual bool IsExpressDeliveryShowing() const { return false; }
    virtual void ShowExpressDelivery(int /*slot*/) {}
    virtual void CloseExpressDelivery(bool /*instant*/) {}

protected:
    ~ExpressDeliveryPort() = default;
};
