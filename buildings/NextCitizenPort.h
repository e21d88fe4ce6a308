#pragma once

#include "platform/scene/Port.h"

// The next-citizen counter, animated when attraction is collected.
class NextCitizenPort : public platform::Port<NextCitizenPort> {
public:
    virtual void CollectAnimate() {}

protected:
    ~NextCitizenPort() = default;
};
